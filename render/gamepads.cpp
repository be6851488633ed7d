/*
 * Turns SDL's game-controller events into the engine's pad events. Start brings up SDL's
 * controller layer; after that the caller passes SDL events one by one to Handle, which opens and
 * closes pads in a map shared with the destructor and appends at most one engine event per call.
 * The appended events don't say which pad they came from, so several pads merge into one stream.
 */
#include "render/gamepads.h"

#include <SDL2/SDL.h>

#include <string>

namespace render {

using Type = eng::InputEvent::Type;

// Pads close before the subsystem they belong to shuts down. Without a successful Start there is
// nothing to quit, and SDL counts starts per subsystem, so an unmatched quit could end another
// user's.
Gamepads::~Gamepads() {
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Start(std::string& error) {
    // A second start would raise SDL's count again, while the destructor quits only once.
    if (started_) return true;
    // Pads are read from the event queue; SDL sends an added event for every pad already
    // plugged in, so they open like the ones plugged in later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("SDL game controllers: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    return true;
}

// Face buttons map by their place on an Xbox-style pad: A is the lower one, so South. On false,
// `out` keeps its old value.
bool Gamepads::ButtonOf(int sdlButton, eng::PadButton& out) {
    using B = eng::PadButton;
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            out = B::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = B::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = B::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = B::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = B::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = B::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = B::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = B::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = B::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = B::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = B::DPadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = B::DPadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = B::DPadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = B::DPadRight;
            return true;
        default:
            return false;
    }
}

// True means the event was a pad's, even if nothing was appended: a pad that fails to open, an
// unmapped button and an axis outside the table are all consumed silently.
bool Gamepads::Handle(const SDL_Event& e, std::vector<eng::InputEvent>& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device index here, the instance id in every other pad event.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) return true;
            // Device indices shift as pads come and go, so the map is keyed by the instance id,
            // which a pad keeps while connected and which its removal event carries.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts opens per device, so closing the duplicate gives back just the extra open
            // and the stored pad stays usable.
            if (open_.count(id))
                SDL_GameControllerClose(pad);  // told twice: already open
            else
                open_[id] = pad;
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto it = open_.find(e.cdevice.which);
            // A pad that was never opened has nothing to close, and no removal event is appended
            // for it.
            if (it == open_.end()) return true;
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            // What the pulled pad held lets go, so nothing goes on walking or turning.
            eng::InputEvent removed;
            removed.type = Type::PadRemoved;
            out.push_back(removed);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            eng::InputEvent ev;
            if (!ButtonOf(e.cbutton.button, ev.button)) return true;
            ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? Type::PadButtonDown : Type::PadButtonUp;
            out.push_back(ev);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            using A = eng::PadAxis;
            eng::InputEvent ev;
            ev.type = Type::PadAxisMoved;
            // SDL's sticks run from -32768 to 32767, so full right gives 1.0 and full left about
            // -1.00003, a hair past -1. Triggers start at 0 and so give 0 to 1.
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // SDL's sticks point down for y +; the engine's up.
            struct AxisRow {
                Uint8 sdl;
                A axis;
                float sign;
            };
            // A stick pushed fully up arrives as -32768, and the -1 sign makes that just over +1.
            static constexpr AxisRow kAxes[] = {
                {SDL_CONTROLLER_AXIS_LEFTX, A::LeftX, 1.0f},
                {SDL_CONTROLLER_AXIS_LEFTY, A::LeftY, -1.0f},
                {SDL_CONTROLLER_AXIS_RIGHTX, A::RightX, 1.0f},
                {SDL_CONTROLLER_AXIS_RIGHTY, A::RightY, -1.0f},
                {SDL_CONTROLLER_AXIS_TRIGGERLEFT, A::LeftTrigger, 1.0f},
                {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, A::RightTrigger, 1.0f},
            };
            const AxisRow* row = nullptr;
            for (const AxisRow& r : kAxes)
                if (r.sdl == e.caxis.axis) row = &r;
            if (!row) return true;
            ev.axis = row->axis;
            ev.value = row->sign * v;
            out.push_back(ev);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace render
