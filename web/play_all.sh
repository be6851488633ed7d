#!/usr/bin/env bash
# Runs every play script under tests/ (and the content checks and the demo run) on the node
# WebAssembly build and on the native build and fails unless both give the same exit status and
# the same output: the engine, the store and the game behave identically on WebAssembly.
#   web/play_all.sh NODE KARANLIK_JS NATIVE_KARANLIK [JOBS]     (from the source folder)
set -uo pipefail
if [ $# -lt 3 ]; then
  echo "usage: web/play_all.sh NODE KARANLIK_JS NATIVE_KARANLIK [JOBS]" >&2
  exit 2
fi
node=$1 js=$2 native=$3 jobs=${4:-4}
if ! [ -f "$js" ]; then
  echo "no WebAssembly build at $js: run scripts/web.sh --build-only first" >&2
  exit 1
fi
out=$(mktemp -d "${TMPDIR:-/tmp}/karanlik-webplay-XXXXXX")
trap 'rm -rf "$out"' EXIT

one() {  # one "ARGS...": runs the game with ARGS both ways; prints "same ..." or the difference
  local args name
  read -ra args <<<"$1"
  name=${1//[^A-Za-z0-9_.-]/_}
  "$native" "${args[@]}" >"$out/$name.native" 2>&1
  local nrc=$?
  "$node" --no-experimental-fetch "$js" "${args[@]}" >"$out/$name.web" 2>&1
  local wrc=$?
  if [ "$nrc" -eq "$wrc" ] && cmp -s "$out/$name.native" "$out/$name.web"; then
    echo "same $1 (exit $nrc)"
  else
    echo "DIFFERENT $1: native exit $nrc, web exit $wrc"
    diff "$out/$name.native" "$out/$name.web" | head -20
  fi
}
export -f one
export node js native out

runs=()
for script in tests/scenarios/*.play tests/fixtures/*/*.play; do
  [ -f "$script" ] || continue
  root=$(dirname "$script")
  # A fixture folder with scenes/ is a content root of its own, as in the native play tests.
  if [ -d "$root/scenes" ]; then runs+=("--content $root run $script"); else runs+=("run $script"); fi
done
[ ${#runs[@]} -gt 0 ] || { echo "no play scripts under tests/" >&2; exit 1; }
# The content checker (on the shipped content and on every fixture root) and the demo run too.
runs+=("check" "demo")
for root in tests/fixtures/*/; do
  [ -d "$root/scenes" ] && runs+=("--content ${root%/} check")
done
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c 'one "$1"' _ {} >"$out/report"
cat "$out/report"
total=$(grep -c '^same \|^DIFFERENT ' "$out/report")
different=$(grep -c '^DIFFERENT ' "$out/report")
echo "$((total - different)) of ${#runs[@]} runs gave the same results on WebAssembly"
[ "$different" -eq 0 ] && [ "$total" -eq ${#runs[@]} ]
