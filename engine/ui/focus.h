#pragma once
#include <vector>

namespace eng {

class Object;
class Scene;

/// Keyboard and gamepad navigation of menus and dialogs, so a player without a mouse can do
/// what a mouse player does. The arrow keys and the D-pad move a focus between the buttons
/// and sliders that a press could reach (shown, interactable, not covered, on screen) towards
/// the nearest one in that direction; Tab and Shift+Tab step through them in draw order;
/// Enter and the south button (A) press the focused button; left and right on a slider move
/// its value a tenth of its range (a whole step for whole numbers). The back key is the
/// game's own (Escape, the east button).
///
/// The focus is shown from the first navigation key until the mouse moves or a touch begins,
/// and is only offered where no play controls (joystick, look field) can be reached: while a
/// level is played, the arrows walk and the south button presses at the crosshair. While the
/// focus is shown the south button presses the focused control instead of the crosshair.
class UiFocus {
public:
    /// Frame step 2, after the pointers: moves the focus and presses what it is on.
    static void Update(Scene& scene);
    /// The focused control while the focus is shown; null when it is not.
    static Object* Shown(Scene& scene);
    /// The controls the focus can go to, in draw order.
    static std::vector<Object*> Reachable(Scene& scene);
    /// True when a joystick or look field can be pressed: a level is being played.
    static bool PlayControlsReachable(Scene& scene);
};

}  // namespace eng
