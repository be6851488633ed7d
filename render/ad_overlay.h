#pragma once
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/rect.h"

namespace render {

class UiRenderer;

/// The simulated rewarded ad as a desktop player sees it: a full-screen panel over the game
/// saying "Advertisement", with the seconds left until the reward and a close button. Watched
/// to the end, the platform pays the reward; closed early, it pays nothing. While it is up,
/// presses and keys go to it, not to the game.
class AdOverlay {
public:
    /// True while the simulated platform shows an ad.
    static bool Active();
    /// Whole seconds left to watch, counting down from 5 to 1.
    static int SecondsLeft();
    /// The close button, in canvas units.
    static eng::Rect CloseButton();

    /// Takes the events meant for the panel out of `events` (presses, key downs): a press
    /// released on the close button, or the back key, closes the ad without the reward.
    /// Releases pass on, so nothing stays held in the game. Does nothing when not `Active`.
    void Filter(std::vector<eng::InputEvent>& events);
    /// Draws the panel over everything; call after the canvas.
    static void Draw(UiRenderer& ui);

private:
    bool pressedClose_ = false;
};

}  // namespace render
