#pragma once
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "render/gamepads.h"

union SDL_Event;

namespace render {

/// Turns SDL's events into the engine's input, the same intent from a desktop and from a
/// touch screen: every finger a pointer (ids 0, 1, … the lowest free), the free mouse the
/// pointer `eng::Input::kMouseId`, keys as `eng::Key`s (Escape and Android's back as the back
/// key), the wheel as scroll, a lost focus, a minimised window or the app sent to the
/// background as a focus loss, a gamepad's buttons and sticks as the engine's gamepad events
/// (pads plugged in and out as play goes on). Besides, it keeps what the desktop controls need: a
/// movement vector from W A S D or the arrows and a look drag from the captured mouse.
///
/// While the mouse is captured it is not a pointer: it turns the view, and its left button
/// presses and releases at the middle of the screen, where the crosshair is.
class InputMapper {
public:
    /// Takes one event; `width`, `height` is the window's drawable size (touches come
    /// normalised 0..1).
    void Handle(const SDL_Event& e, int width, int height);
    /// Drawable pixels per window coordinate (2 on a high-resolution screen): the mouse
    /// comes in window coordinates, the engine's pointers are drawable pixels, so a click
    /// lands on what is drawn under it.
    void SetPointerScale(glm::vec2 scale) { pointerScale_ = scale; }

    /// The engine events made since the last call, in order.
    std::vector<eng::InputEvent> TakeEvents();
    /// The captured mouse's movement since the last call, in pixels, x right +, y up +
    /// (the look field's convention: moving the mouse away from the player looks up).
    glm::vec2 TakeLook();
    /// The movement keys (W A S D by position, or the arrows) as a joystick direction:
    /// x strafe, y forward, length at most 1.
    glm::vec2 move() const;

    /// Capture changes how the mouse is read; the window itself is told by the caller. A
    /// mouse press in progress ends where it is.
    void SetCaptured(bool captured);
    bool captured() const { return captured_; }

    /// Starts reading gamepads; false with the reason when SDL cannot.
    bool StartGamepads(std::string& error) { return gamepads_.Start(error); }
    const Gamepads& gamepads() const { return gamepads_; }

    /// The engine's key for an SDL key; Key::None for keys the game has no use for.
    static eng::Key KeyOf(SDL_Keycode key);

private:
    void Push(eng::InputEvent::Type type, int pointer, glm::vec2 p);
    int FingerId(int64_t sdlFinger, bool pressing);

    bool captured_ = false;
    int width_ = 1280, height_ = 720;
    std::vector<eng::InputEvent> events_;
    bool mouseDown_ = false;
    glm::vec2 mouse_{0.0f};
    glm::vec2 pointerScale_{1.0f};
    std::map<int64_t, int> fingerIds_;  ///< SDL finger → pointer id
    glm::vec2 look_{0.0f};
    std::set<SDL_Scancode> held_;  ///< keys held, by position
    Gamepads gamepads_;
};

}  // namespace render
