#include "game/player/UIButtons.h"

#include "engine/ui/text.h"
#include "game/interactables/Puzzle.h"
#include "game/player/FenerSc.h"

namespace game {

// --- the puzzle set's info button ---

void UIButtons::OnStart() {
    if (puzzlebilgi) puzzlebilgi->SetActive(false);
}

void UIButtons::PuzzleParcaTikla() {
    if (Puzzle::puzzle >= 7) {
        puzzletext->color = {0, 1, 0, 1};
        puzzletext->text = "All done, find the escape!";
    } else {
        puzzletext->color = {1, 0, 0, 1};
        puzzletext->text = "You must find 7 puzzle pieces!";
    }
    // Every press waits on its own; the first to end hides the panel.
    StartSequence(PuzzleCor());
}

eng::Sequence UIButtons::PuzzleCor() {
    puzzlebilgi->SetActive(true);
    co_await eng::Wait(3.0f);
    puzzlebilgi->SetActive(false);
}

// --- the light ---

void UIButtons::FenerTikla() {
    if (FenerSc::bateri > 0 && FenerSc::CurrentFener < FenerSc::batteryRefusedAt) {
        FenerSc::CurrentFener += FenerSc::batteryCharge;
        FenerSc::bateri -= 1;
    }
}

void UIButtons::FlashLightTikla() { FenerSc::flashlightbool = !FenerSc::flashlightbool; }

void UIButtons::Reflect(eng::Reflector<UIButtons>& r) {
    r.field("puzzlebilgi", &UIButtons::puzzlebilgi)
        .optional()
        .field("puzzletext", &UIButtons::puzzletext)
        .optional()
        .handler("PuzzleParcaTikla", &UIButtons::PuzzleParcaTikla);
    r.handler("FenerTikla", &UIButtons::FenerTikla)
        .handler("FlashLightTikla", &UIButtons::FlashLightTikla);
}

}  // namespace game
