/*
 * Turns presses of the HUD buttons into changes of player state. The handlers work on static
 * counters in FenerSc, Food and Puzzle, or on the sprint state inherited from Sprint, whose
 * cooldown OnFrame runs down. The puzzle message and the sprint burst outlast the press, so
 * sequences end them.
 */
#include "game/player/UIButtons.h"

#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/interactables/Puzzle.h"
#include "game/player/FenerSc.h"
#include "game/player/Food.h"

namespace game {

void UIButtons::OnStart() {
    if (puzzlebilgi) puzzlebilgi->SetActive(false);
    kosmasure = 0;
}

void UIButtons::OnFrame() { Countdown(); }

// --- the puzzle set's info button ---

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

// --- the sprint ---

void UIButtons::KosmaTikla() { Press(*this, kosma::ButtonsRow()); }

// --- the light ---

void UIButtons::FenerTikla() {
    // The limit is tested before the charge is added, so the light can end above it: with a limit
    // of 179 and a charge of 25, a press at 178 gives 203, while one at 179 does nothing and keeps
    // the battery.
    if (FenerSc::bateri > 0 && FenerSc::CurrentFener < FenerSc::batteryRefusedAt) {
        FenerSc::CurrentFener += FenerSc::batteryCharge;
        FenerSc::bateri -= 1;
    }
}

void UIButtons::FlashLightTikla() { FenerSc::flashlightbool = !FenerSc::flashlightbool; }

// --- hunger ---

void UIButtons::YemekTikla() {
    // Same rule as for the battery: a refused press keeps the can.
    if (Food::kutular > 0 && Food::CurrentFood < Food::canRefusedAt) {
        Food::CurrentFood += Food::canFood;
        Food::kutular -= 1;
    }
}

void UIButtons::Reflect(eng::Reflector<UIButtons>& r) {
    r.field("puzzlebilgi", &UIButtons::puzzlebilgi)
        .optional()
        .field("puzzletext", &UIButtons::puzzletext)
        .optional()
        .handler("PuzzleParcaTikla", &UIButtons::PuzzleParcaTikla);
    ReflectFields(r, true);
    r.handler("KosmaTikla", &UIButtons::KosmaTikla);
    r.handler("FenerTikla", &UIButtons::FenerTikla)
        .handler("FlashLightTikla", &UIButtons::FlashLightTikla);
    r.handler("YemekTikla", &UIButtons::YemekTikla);
}

}  // namespace game
