#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <vector>

union SDL_Event;

namespace karanlik {

/// Turns SDL's events into what the game's controls want, the same intent from a desktop and
/// from a touch screen: pointers with phases (every finger its own, the mouse as pointer 0),
/// a movement vector from W A S D or the arrows, a look drag from the captured mouse, a tap
/// at the crosshair for a left click while captured, and the back key (Escape).
///
/// While the mouse is captured it does not act as a pointer: it turns the view, and its left
/// button taps at the middle of the screen, where the crosshair is.
class InputMapper {
public:
    enum class Phase { Began, Moved, Stationary, Ended };
    struct Pointer {
        int id = 0;             ///< 0 the mouse; 1, 2, … fingers in the order they touched
        glm::vec2 pixel{0.0f};  ///< window pixels, origin top left
        Phase phase = Phase::Began;
    };

    /// Takes one event; `width`, `height` is the window's drawable size (touches come
    /// normalised 0..1).
    void Handle(const SDL_Event& e, int width, int height);

    /// The pointer events since the last call, in order; a held pointer that did not move
    /// reports Stationary once a frame.
    std::vector<Pointer> TakePointers();
    /// The captured mouse's movement since the last call, in pixels (x right, y down).
    glm::vec2 TakeLook();
    /// The movement keys as a joystick direction: x strafe, y forward, length at most 1.
    glm::vec2 move() const;
    /// Keys held now and keys that went down since the last `EndFrame` (SDL keycodes).
    bool Held(int32_t key) const { return held_.count(key) > 0; }
    bool WentDown(int32_t key) const { return down_.count(key) > 0; }
    const std::set<int32_t>& held() const { return held_; }
    const std::set<int32_t>& wentDown() const { return down_; }
    bool backPressed() const;
    /// Mouse wheel steps since the last `EndFrame` (positive: away from the player).
    float wheel() const { return wheel_; }
    /// Clears the edges of this frame (keys down, wheel).
    void EndFrame();

    /// Capture changes how the mouse is read; the window itself is told by the caller.
    void SetCaptured(bool captured);
    bool captured() const { return captured_; }

private:
    void Press(int id, glm::vec2 p);
    void MoveTo(int id, glm::vec2 p);
    void Release(int id, glm::vec2 p);

    bool captured_ = false;
    int width_ = 1280, height_ = 720;
    std::vector<Pointer> events_;
    std::map<int, glm::vec2> down_pointers_;  ///< pressed pointers and where they are
    std::set<int> movedThisFrame_;
    std::map<int64_t, int> fingerIds_;
    int nextFinger_ = 1;
    glm::vec2 look_{0.0f};
    std::set<int32_t> held_, down_;
    float wheel_ = 0;
};

}  // namespace karanlik
