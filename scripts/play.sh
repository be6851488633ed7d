#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
# A player needs no test or benchmark libraries.
cmake --preset release -DKARANLIK_TESTS=OFF -DKARANLIK_BENCH=OFF >/dev/null
cmake --build --preset release -j"$(nproc)" --target karanlik
exec build/release/karanlik "$@"
