#pragma once
#include <SDL2/SDL_gamecontroller.h>

#include <map>
#include <vector>

#include "engine/input/input.h"

union SDL_Event;

namespace render {

/// The gamepads SDL's game-controller layer knows (Xbox and PlayStation pads and the many it
/// maps like them), opened as they are plugged in and closed as they are pulled out, their
/// buttons and sticks turned into the engine's gamepad events. Several pads act as one.
class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    /// Starts SDL's game-controller layer; false (with SDL's reason in `error`) when it
    /// cannot, and the game plays on without gamepads.
    bool Start(std::string& error);
    /// Takes one SDL event, appending what it means to `out`; true when it was a gamepad's.
    bool Handle(const SDL_Event& e, std::vector<eng::InputEvent>& out);
    /// Pads open now.
    size_t count() const { return open_.size(); }

    /// The engine's button for SDL's; false for buttons the game has no use for.
    static bool ButtonOf(int sdlButton, eng::PadButton& out);

private:
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    bool started_ = false;
};

}  // namespace render
