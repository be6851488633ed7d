#!/usr/bin/env bash
# Takes the screenshots of docs/ (and others named on the command line) with the game at BIN:
#   scripts/shots/take.sh BIN OUTDIR [SHOT...]   (needs a display: run under scripts/with-xvfb.sh)
# CONTENT=DIR takes them with that content folder instead of the one BIN was built with.
set -euo pipefail
bin=$1 out=$2
shift 2
here=$(dirname "$0")
shots=("$@")
[ ${#shots[@]} -eq 0 ] && shots=(menu levels maze_light maze_dead maze_table maze_look0 maze_look1 \
  maze_look2 maze_look3 maze_look4 shop_look0 shop_look1 shop_look2 shop_look3 shop_look4 \
  maze_quality0 maze_quality1 maze_quality2 maze_quality3 magara magara2 garden_hall garden_bedroom garden_bed hospital_ward hospital_morgue hud_counts \
  scare_lookback scare_glitch scare_figure)
mkdir -p "$out"
for s in "${shots[@]}"; do
  frames=60 quality=()
  case $s in maze_light | maze_dead) frames=120 ;; menu | levels | shop_*) frames=50 ;; maze_look*) frames=45 ;; scare_*) frames=20 ;; esac
  case $s in maze_quality*) quality=(--quality "${s#maze_quality}") ;; esac
  content=()
  [ -n "${CONTENT:-}" ] && content=(--content "$CONTENT")
  # A fixed seed, so a level's random choices (which set of puzzle pieces, where the creature
  # patrols) come out the same in every run and a shot can be compared with an earlier one.
  "$bin" "${content[@]}" --seed 7 --window --data-dir "$(mktemp -d)" --script "$here/$s.play" --screenshot "$out/$s.png" \
    --frames $frames "${quality[@]}" >/dev/null 2>&1 || echo "$s: failed" >&2
done
