#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Keyboard and hardware keys. The back key is Escape.
enum class Key : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    Pause,  ///< the pause key, and a gamepad's Start
    Count
};

/// A gamepad's buttons, by position (south is Xbox's A, PlayStation's cross).
enum class PadButton : uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

/// A gamepad's axes: sticks −1…1 with x right + and y up +, triggers 0…1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Where a pointer is in its press.
enum class PointerPhase : uint8_t { Began, Moved, Stationary, Ended };

/// One finger, or the mouse while a button is held.
struct Pointer {
    int id = 0;                     ///< touches 0…n; the mouse is kMouseId
    glm::vec2 position{0.0f};       ///< screen pixels, origin top left
    glm::vec2 pressPosition{0.0f};  ///< where it went down
    glm::vec2 delta{0.0f};          ///< pixels moved since the previous frame
    PointerPhase phase = PointerPhase::Began;
    bool taken = false;  ///< a UI widget owns this press
};

/// One raw happening, as the front end, the runner or a test feeds it.
struct InputEvent {
    /// `FocusLost`: the window lost the keyboard focus or was minimised, or the app went to
    /// the background. `MouseLook`: the captured mouse moved by `position` pixels (it
    /// turns the view, not a pointer). `PadRemoved`: the gamepad was unplugged; its buttons let go,
    /// its sticks centre.
    enum class Type : uint8_t {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        Scroll,
        FocusLost,
        PadButtonDown,
        PadButtonUp,
        PadAxisMoved,
        PadRemoved,
        MouseLook
    };
    Type type = Type::KeyDown;
    Key key = Key::None;
    int pointer = 0;
    glm::vec2 position{0.0f};
    float scroll = 0.0f;  ///< wheel notches, positive away from the user
    PadButton button = PadButton::South;
    PadAxis axis = PadAxis::LeftX;
    float value = 0.0f;  ///< the axis's new value
};

/// Something that produces input events once a frame (the SDL front end).
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends this frame's events.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

/// This frame's input: keys, pointers with phases and the named axes. Events are fed at
/// any time (`Feed`, or a source polled by the input system) and take effect at the input
/// step of the next frame, so a whole frame sees one consistent state. A pointer that goes
/// down and up before a frame sees it is held one frame, so no tap is lost.
///
/// A gamepad drives the game through what it already answers: the south button presses and
/// releases at the middle of the screen (the crosshair) as pointer `kPadId`, east is the back
/// key, Start the pause key, the right shoulder the light key (F) and the left one the battery
/// key (R); the shown joystick and look field read the sticks themselves.
class Input {
public:
    static constexpr int kMouseId = -1;
    static constexpr int kPadId = -2;
    /// Stick travel read as centred, as a share of full deflection: worn sticks rest off-centre.
    static constexpr float kStickDeadZone = 0.2f;

    // --- reading ---
    /// Held now.
    static bool GetKey(Key k);
    /// Went down this frame.
    static bool GetKeyDown(Key k);
    /// Went up this frame.
    static bool GetKeyUp(Key k);
    /// "Vertical" (W/S, up/down arrows: −1…1), "Horizontal" (A/D, left/right) and
    /// "Mouse ScrollWheel" (this frame's wheel); 0 for any other name.
    static float GetAxis(std::string_view name);
    /// Touches and the mouse-button pointer, in the order they went down.
    static const std::vector<Pointer>& pointers();
    static const Pointer* FindPointer(int id);
    /// True once any touch has been seen; false on a desktop without a touch screen.
    static bool touchSupported();
    /// True while touch is the input in use, so the on-screen controls are drawn: from the
    /// start and from any touch on, until keys, the mouse or a gamepad are used.
    static bool touchInUse();
    /// This frame's captured-mouse movement in pixels, x right + and y up +.
    static glm::vec2 mouseLook();
    /// Held now, on any gamepad.
    static bool GetPadButton(PadButton b);
    static bool GetPadButtonDown(PadButton b);
    /// An axis's raw value (see PadAxis); 0 without a gamepad.
    static float GetPadAxis(PadAxis a);
    /// The left or right stick, x right + and y up +, with the dead zone taken out (centred
    /// inside it, then rising from 0 to full deflection), length at most 1.
    static glm::vec2 PadStick(bool right);
    /// The mouse position (pixels), whether or not a button is held.
    static glm::vec2 mousePosition();
    /// The player left the game this frame: its window lost the focus or was minimised, or
    /// the app went to the background.
    static bool focusLost();

    /// While true the south button is the UI focus's select and presses nothing at the
    /// crosshair (the focus is shown in a menu); false by default.
    static void SetPadSouthSelects(bool selects);

    /// Marks a press as taken by a UI widget (it then never taps). Lasts until release.
    static void TakePointer(int id);
    static bool IsPointerTaken(int id);

    // --- feeding ---
    static void Feed(const InputEvent& e);
    static void KeyDown(Key k) { Feed({InputEvent::Type::KeyDown, k, 0, {}, 0.0f}); }
    static void KeyUp(Key k) { Feed({InputEvent::Type::KeyUp, k, 0, {}, 0.0f}); }
    static void PointerDown(int id, glm::vec2 p) {
        Feed({InputEvent::Type::PointerDown, Key::None, id, p, 0.0f});
    }
    static void PointerMove(int id, glm::vec2 p) {
        Feed({InputEvent::Type::PointerMove, Key::None, id, p, 0.0f});
    }
    static void PointerUp(int id, glm::vec2 p) {
        Feed({InputEvent::Type::PointerUp, Key::None, id, p, 0.0f});
    }
    static void Scroll(float notches) {
        Feed({InputEvent::Type::Scroll, Key::None, 0, {}, notches});
    }
    static void FocusLost() { Feed({InputEvent::Type::FocusLost, Key::None, 0, {}, 0.0f}); }
    static void PadButtonDown(PadButton b);
    static void PadButtonUp(PadButton b);
    static void PadAxisMoved(PadAxis a, float value);
    static void PadRemoved() { Feed({InputEvent::Type::PadRemoved, Key::None, 0, {}, 0.0f}); }
    /// The captured mouse moved by `pixels` (x right +, y up +).
    static void MouseLook(glm::vec2 pixels) {
        Feed({InputEvent::Type::MouseLook, Key::None, 0, pixels, 0.0f});
    }
    /// A source polled at every input step, in addition to fed events; null removes it.
    static void SetSource(std::shared_ptr<InputSource> source);

    /// Parses a key name ("w", "escape", "space", "up", "5"…); Key::None when unknown.
    static Key KeyFromName(std::string_view name);
    static const char* KeyName(Key k);
    /// Parses a gamepad button name ("a", "b", "x", "y", "south", "start", "back", "lb",
    /// "rb"…); false when unknown.
    static bool PadButtonFromName(std::string_view name, PadButton& out);

    // --- engine side ---
    /// Applies the queued events: the state of the frame that begins now.
    static void BeginFrame();
    /// Forgets everything (tests, a fresh app).
    static void Reset();
};

}  // namespace eng
