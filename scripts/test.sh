#!/usr/bin/env bash
# Installs what is missing, checks the C++ files against .clang-format, builds everything with
# AddressSanitizer and UBSan (debug) and runs
# every test through CTest: unit tests, play scripts, the content check and the window tests
# (under a private Xvfb display when there is no display), and every play script again on the
# WebAssembly build (scripts/web.sh) through node. After CTest the whole tree is built
# again with clang (a warning fails the run), then the fuzz harnesses are
# built with clang and each runs for FUZZ_SECONDS (default 30), all at once (scripts/fuzz.sh);
# any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The house style first: it takes seconds and names each file that drifted from .clang-format.
format_status=0
scripts/format-check.sh || format_status=$?
cmake --preset debug -DKARANLIK_WEB_TESTS=ON >/dev/null
cmake --build --preset debug -j"$(nproc)"
# The WebAssembly build for node, whose play scripts CTest runs beside the native ones; its
# libraries are built from Debian's sources once per build folder.
JOBS="$(nproc)" scripts/web.sh --build-only
built=$SECONDS
mkdir -p build
status=$format_status
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset debug -j"$(nproc)" || status=$?
else
  ctest --preset debug -j"$(nproc)" || status=$?
fi
tested=$SECONDS
# The whole tree (benchmarks too) also builds with clang, so neither compiler drifts alone.
clang_status=0
{ cmake --preset clang >/dev/null && cmake --build --preset clang -j"$(nproc)"; } >build/clang.log 2>&1 ||
  clang_status=$?
grep -q 'warning:' build/clang.log && clang_status=1
if [ "$clang_status" -ne 0 ]; then
  grep -E 'error|warning' build/clang.log | head -20 || tail -20 build/clang.log
  echo "the clang build failed or warned (build/clang.log)"
  [ "$status" -ne 0 ] || status=$clang_status
fi
clanged=$SECONDS
# The fuzzers run after the tests, not beside them: several tests play the real game against
# the clock, and a machine busy with a second build slows them past their limits.
fuzz_status=0
FUZZ_JOBS=5 scripts/fuzz.sh "${FUZZ_SECONDS:-30}" >build/fuzz.log 2>&1 || fuzz_status=$?
grep -E '^fuzz |FINDING|ERROR|error:' build/fuzz.log || tail -20 build/fuzz.log
if [ "$fuzz_status" -ne 0 ]; then
  echo "fuzzing failed (build/fuzz.log)"
  [ "$status" -ne 0 ] || status=$fuzz_status
fi
# CI has a time limit: say where the time went.
echo "scripts/test.sh: build $built s, tests $((tested - built)) s, clang build $((clanged - tested)) s," \
  "fuzzing $((SECONDS - clanged)) s"
exit "$status"
