#!/usr/bin/env bash
# Fails, naming each file, when a C++ file the repository tracks is not as .clang-format writes it.
# `scripts/format-check.sh --fix` rewrites them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
drifted=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || drifted+=("$f")
done
if [ ${#drifted[@]} -gt 0 ]; then
  printf '%s\n' "${drifted[@]}"
  echo "${#drifted[@]} file(s) differ from .clang-format (scripts/format-check.sh --fix)"
  exit 1
fi
