#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (the clang-fuzz preset) and runs each for SECONDS
# (default 25), several at once (FUZZ_JOBS, default the number of cores). Fails on any finding:
# a crash, a sanitizer report, a timeout or running out of memory; the input that did it is
# left in build/clang-fuzz/findings/ (add it to fuzz/regress/HARNESS/ with the fix). New inputs
# the fuzzer finds interesting collect in build/clang-fuzz/corpus/, so later runs go on from
# there. A longer run for developers: scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-25}"
jobs="${FUZZ_JOBS:-$(nproc)}"
cmake --preset clang-fuzz >/dev/null
cmake --build --preset clang-fuzz -j"$(nproc)"
build=build/clang-fuzz
mkdir -p "$build/findings" "$build/logs"
harnesses=(scene_check play_script culture save_store settings)
declare -A dict=([scene_check]=scene [play_script]=play [culture]=culture [save_store]=""
                 [settings]=settings)
# A settings file is a few hundred bytes: longer inputs (deep nesting up to the regression
# corpus's 200 KB) parse slowly enough under the sanitizers to starve the search of runs, and
# the regression tests replay those in full anyway.
declare -A max_len=([settings]=4096)

run_one() {
  local h=$1
  local corpus="$build/corpus/$h"
  mkdir -p "$corpus"
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
              -max_len="${max_len[$h]:-65536}"
              -print_final_stats=1 -artifact_prefix="$build/findings/$h-")
  [ -n "${dict[$h]}" ] && args+=(-dict="fuzz/${dict[$h]}.dict")
  # libFuzzer takes folders: a seed that is one file goes into a folder of its own.
  local seeds=()
  while read -r seed; do
    if [ -f "$seed" ]; then
      mkdir -p "$build/seeds/$h"
      cp "$seed" "$build/seeds/$h/"
      seed="$build/seeds/$h"
    fi
    [ -e "$seed" ] && seeds+=("$seed")
  done <"$build/fuzz/$h.seeds"
  [ -d "fuzz/regress/$h" ] && seeds+=("fuzz/regress/$h")
  # Logging off: the harnesses' own checks and the sanitizers speak through the exit status.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    "$build/fuzz/fuzz_$h" "${args[@]}" "$corpus" "${seeds[@]}" \
    >"$build/logs/$h.log" 2>&1
}

pids=()
status=0
running=0
for h in "${harnesses[@]}"; do
  run_one "$h" &
  pids+=("$!")
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done 2>/dev/null

for h in "${harnesses[@]}"; do
  log="$build/logs/$h.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY:' "$log"; then
    status=1
    echo "fuzz $h: FINDING (${runs:-?} runs); see $log and $build/findings/"
    grep -E 'ERROR:|runtime error:|SUMMARY:|Test unit written' "$log" | head -5
  else
    echo "fuzz $h: ${runs:-?} runs in ${seconds} s, no finding"
  fi
done
exit "$status"
