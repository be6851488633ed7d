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
    Count
};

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
    /// the background.
    enum class Type : uint8_t {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        Scroll,
        FocusLost
    };
    Type type = Type::KeyDown;
    Key key = Key::None;
    int pointer = 0;
    glm::vec2 position{0.0f};
    float scroll = 0.0f;  ///< wheel notches, positive away from the user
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
class Input {
public:
    static constexpr int kMouseId = -1;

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
    /// The mouse position (pixels), whether or not a button is held.
    static glm::vec2 mousePosition();
    /// The player left the game this frame: its window lost the focus or was minimised, or
    /// the app went to the background.
    static bool focusLost();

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
    /// A source polled at every input step, in addition to fed events; null removes it.
    static void SetSource(std::shared_ptr<InputSource> source);

    /// Parses a key name ("w", "escape", "space", "up", "5"…); Key::None when unknown.
    static Key KeyFromName(std::string_view name);
    static const char* KeyName(Key k);

    // --- engine side ---
    /// Applies the queued events: the state of the frame that begins now.
    static void BeginFrame();
    /// Forgets everything (tests, a fresh app).
    static void Reset();
};

}  // namespace eng
