/*
 * Zeroes the static piece count at start and writes it to the HUD each frame, so pick-ups only
 * change the number.
 */
#include "game/interactables/Puzzle.h"

#include <string>

#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace game {

void Puzzle::OnStart() { puzzle = 0; }

void Puzzle::OnFrame() { puzzletext->text = std::to_string(puzzle); }

void Puzzle::Reflect(eng::Reflector<Puzzle>& r) {
    r.statics("puzzle", &Puzzle::puzzle).field("puzzletext", &Puzzle::puzzletext);
}

}  // namespace game
