/*
 * Adds one to the shared Puzzle::puzzle and removes the tapped piece.
 */
#include "game/interactables/PuzzleToplama.h"

#include "game/interactables/Puzzle.h"

namespace game {

void PuzzleToplama::OnTap() {
    Puzzle::puzzle += 1;
    eng::Destroy(object());
}

}  // namespace game
