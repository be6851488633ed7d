#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect.h"

namespace eng {
class Text;
}  // namespace eng

namespace game {
/// The HUD's button handlers.
class UIButtons : public eng::Component {
public:
    // --- the puzzle set's info button (levels without one leave these empty) ---
    /// The info panel.
    eng::Ref<eng::Object> puzzlebilgi;
    /// The message line in the info panel.
    eng::Ref<eng::Text> puzzletext;

    void OnStart();
    /// The HUD puzzle button: says for 3 s whether all seven pieces are found.
    void PuzzleParcaTikla();
    /// Shows the info panel, and hides it 3 s later.
    eng::Sequence PuzzleCor();

    // --- the light ---
    /// Use-battery button: 25 s more light, only with a spare battery and below 179 s.
    void FenerTikla();
    /// Light switch button.
    void FlashLightTikla();

    static void Reflect(eng::Reflector<UIButtons>& r);
};

}  // namespace game
