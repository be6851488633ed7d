/*
 * Counts the tapped piece first and only then has the task text rewritten, so the text can show
 * the new total; the piece is destroyed last.
 */
#include "game/interactables/puzzlecollect.h"

#include "game/interactables/gorevler.h"
#include "game/interactables/gorevlerui.h"

namespace game {

void puzzlecollect::OnTap() {
    gorevler::instance->puzzlesayi += 1;
    gorevlerui::instance->GorevlerAyarla();
    eng::Destroy(object());
}

}  // namespace game
