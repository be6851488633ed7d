#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"
#include "game/player/kosma.h"

namespace eng {
class Text;
}  // namespace eng

namespace game {
/// The HUD's button handlers: the puzzle info's, the flashlight's, the eat button's and, in
/// the levels whose sprint button it serves, the sprint's (the slowest of the three sprints).
class UIButtons : public eng::Component, public Sprint {
public:
    // --- the puzzle set's info button (levels without one leave these empty) ---
    /// The info panel.
    eng::Ref<eng::Object> puzzlebilgi;
    /// The message line in the info panel.
    eng::Ref<eng::Text> puzzletext;

    void OnStart();
    void OnFrame();
    /// The HUD puzzle button: says for 3 s whether all seven pieces are found.
    void PuzzleParcaTikla();
    /// Shows the info panel, and hides it 3 s later.
    eng::Sequence PuzzleCor();

    // --- the sprint (levels without one leave its fields empty) ---
    /// Sprint button.
    void KosmaTikla();

    // --- the light ---
    /// Use-battery button: 25 s more light, only with a spare battery and below 179 s.
    void FenerTikla();
    /// Light switch button.
    void FlashLightTikla();

    // --- hunger ---
    /// Eat button: a can adds 25 units of food, only with a can and below 179.
    void YemekTikla();

    static void Reflect(eng::Reflector<UIButtons>& r);
};

}  // namespace game
