#!/usr/bin/env bash
# Runs every play script under tests/ on the node WebAssembly build and on the native build and
# fails unless both give the same exit status and the same output: the engine, the store and the
# game behave identically on WebAssembly.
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

one() {  # one SCRIPT: prints "same NAME" or the difference
  local script=$1 root name args=()
  root=$(dirname "$script")
  # A fixture folder with scenes/ is a content root of its own, as in the native play tests.
  [ -d "$root/scenes" ] && args=(--content "$root")
  name=${script#tests/}; name=${name//\//_}
  "$native" "${args[@]}" run "$script" >"$out/$name.native" 2>&1
  local nrc=$?
  "$node" --no-experimental-fetch "$js" "${args[@]}" run "$script" >"$out/$name.web" 2>&1
  local wrc=$?
  if [ "$nrc" -eq "$wrc" ] && cmp -s "$out/$name.native" "$out/$name.web"; then
    echo "same $script (exit $nrc)"
  else
    echo "DIFFERENT $script: native exit $nrc, web exit $wrc"
    diff "$out/$name.native" "$out/$name.web" | head -20
  fi
}
export -f one
export node js native out

scripts=$(ls tests/scenarios/*.play tests/fixtures/*/*.play 2>/dev/null)
[ -n "$scripts" ] || { echo "no play scripts under tests/" >&2; exit 1; }
printf '%s\n' $scripts | xargs -P "$jobs" -I{} bash -c 'one "$1"' _ {} >"$out/report"
cat "$out/report"
total=$(grep -c '^same \|^DIFFERENT ' "$out/report")
different=$(grep -c '^DIFFERENT ' "$out/report")
echo "$((total - different)) of $total play scripts gave the same results on WebAssembly"
[ "$different" -eq 0 ] && [ "$total" -eq "$(printf '%s\n' $scripts | wc -l)" ]
