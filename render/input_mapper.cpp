/*
 * Turns SDL events into the engine's input queue. Handle appends to events_ in arrival order, and
 * TakeEvents hands that queue over and empties it. The captured mouse's drag adds up in look_ and
 * leaves through TakeLook, while move() reads the set of held keys without changing it. mouseDown_
 * and fingerIds_ remember the presses in progress, so a release whose press was not reported does
 * not reach the engine.
 */
#include "render/input_mapper.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace render {

using Type = eng::InputEvent::Type;

eng::Key InputMapper::KeyOf(SDL_Keycode key) {
    // Letters and digits map by offset, which needs A to Z and Num0 to Num9 to be consecutive in
    // eng::Key as they are in SDL: SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<eng::Key>(static_cast<int>(eng::Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<eng::Key>(static_cast<int>(eng::Key::Num0) + (key - SDLK_0));
    switch (key) {
        case SDLK_UP:
            return eng::Key::Up;
        case SDLK_DOWN:
            return eng::Key::Down;
        case SDLK_LEFT:
            return eng::Key::Left;
        case SDLK_RIGHT:
            return eng::Key::Right;
        case SDLK_SPACE:
            return eng::Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return eng::Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return eng::Key::Escape;
        case SDLK_TAB:
            return eng::Key::Tab;
        case SDLK_BACKSPACE:
            return eng::Key::Backspace;
        case SDLK_LSHIFT:
            return eng::Key::LeftShift;
        case SDLK_RSHIFT:
            return eng::Key::RightShift;
        case SDLK_LCTRL:
            return eng::Key::LeftControl;
        case SDLK_PAUSE:
            return eng::Key::Pause;
        default:
            return eng::Key::None;
    }
}

void InputMapper::SetCaptured(bool captured) {
    if (captured == captured_) return;
    // The press must not stay down through the switch: its release would come from the
    // other mode, at another place.
    if (mouseDown_) {
        // The button's real release later finds mouseDown_ already false and Handle drops it, so
        // the engine gets one PointerUp for this press.
        Push(Type::PointerUp, eng::Input::kMouseId, mouse_);
        mouseDown_ = false;
    }
    captured_ = captured;
    // Movement gathered before the switch must not turn the view after it.
    look_ = {0, 0};
}

void InputMapper::Push(Type type, int pointer, glm::vec2 p) {
    eng::InputEvent e;
    e.type = type;
    e.pointer = pointer;
    e.position = p;
    events_.push_back(e);
}

int InputMapper::FingerId(int64_t sdlFinger, bool pressing) {
    if (auto it = fingerIds_.find(sdlFinger); it != fingerIds_.end()) return it->second;
    // A move or release of an unknown finger gets -1 and no map entry, so it uses up no id.
    if (!pressing) return -1;
    // The lowest id no finger holds now, so a lone finger is always pointer 0.
    std::set<int> used;
    for (const auto& [finger, id] : fingerIds_) used.insert(id);
    // With ids 0 and 2 held, the search stops at 1.
    int id = 0;
    while (used.count(id)) ++id;
    fingerIds_[sdlFinger] = id;
    return id;
}

void InputMapper::Handle(const SDL_Event& e, int width, int height) {
    // A size of zero or less keeps the last usable one (1280 × 720 at first), so touches and the
    // centre do not collapse to a point.
    width_ = width > 0 ? width : width_;
    height_ = height > 0 ? height : height_;
    const glm::vec2 centre(static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f);
    // Gamepad events go into the same queue, so they keep their order among keys and pointers;
    // true means nothing below needs to see the event.
    if (gamepads_.Handle(e, events_)) return;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode sym = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            // Auto-repeat sends more KEYDOWNs while a key is held; just the first counts as a
            // press.
            if (down && e.key.repeat) break;
            // Walking goes by key position, so W A S D lie under the same fingers on any
            // layout.
            if (down)
                held_.insert(e.key.keysym.scancode);
            else
                held_.erase(e.key.keysym.scancode);
            // A key without an engine key queues nothing, yet held_ has already recorded it for
            // move().
            if (const eng::Key k = KeyOf(sym); k != eng::Key::None)
                events_.push_back({down ? Type::KeyDown : Type::KeyUp, k, 0, {}, 0.0f});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger reports itself
            if (captured_) {
                // Several motions can arrive between two TakeLook calls, so they add up. SDL's y
                // grows downwards, hence the minus.
                look_ += glm::vec2(static_cast<float>(e.motion.xrel),
                                   -static_cast<float>(e.motion.yrel));
            } else {
                // At a scale of 2, window position (100, 50) becomes drawable pixel (200, 100).
                mouse_ = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) *
                         pointerScale_;
                Push(Type::PointerMove, eng::Input::kMouseId, mouse_);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) break;  // a release of a press that capture already ended
            mouseDown_ = down;
            if (!captured_)
                mouse_ = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) *
                         pointerScale_;
            // In a 1280 × 720 window a captured click lands at (640, 360).
            const glm::vec2 at = captured_ ? centre : mouse_;
            Push(down ? Type::PointerDown : Type::PointerUp, eng::Input::kMouseId, at);
            break;
        }
        case SDL_MOUSEWHEEL: {
            float y = static_cast<float>(e.wheel.y);
            // SDL negates the amounts when the system scrolls in the flipped direction; this
            // restores the usual sign.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            events_.push_back({Type::Scroll, eng::Key::None, 0, {}, y});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse reports itself
            // width_ is already in drawable pixels, so pointerScale_ must not be applied here: 0.5
            // of 1280 is 640.
            const glm::vec2 p(e.tfinger.x * static_cast<float>(width_),
                              e.tfinger.y * static_cast<float>(height_));
            const int64_t finger = static_cast<int64_t>(e.tfinger.fingerId);
            const int id = FingerId(finger, e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // a finger that went down before we listened
            if (e.type == SDL_FINGERDOWN) {
                Push(Type::PointerDown, id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                Push(Type::PointerMove, id, p);
            } else {
                Push(Type::PointerUp, id, p);
                // The id is freed after its PointerUp is queued, and the next finger down may take
                // it again.
                fingerIds_.erase(finger);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                events_.push_back({Type::FocusLost, eng::Key::None, 0, {}, 0.0f});
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            events_.push_back({Type::FocusLost, eng::Key::None, 0, {}, 0.0f});
            break;
        default:
            break;
    }
}

std::vector<eng::InputEvent> InputMapper::TakeEvents() {
    std::vector<eng::InputEvent> out = std::move(events_);
    // A moved-from vector has unspecified contents; clearing it makes the queue surely empty.
    events_.clear();
    return out;
}

glm::vec2 InputMapper::TakeLook() {
    const glm::vec2 l = look_;
    look_ = {0, 0};
    return l;
}

glm::vec2 InputMapper::move() const {
    glm::vec2 m(0.0f);
    // Either key of a pair is enough, and both together still count once.
    const auto held = [&](SDL_Scancode a, SDL_Scancode b) {
        return held_.count(a) > 0 || held_.count(b) > 0;
    };
    if (held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) m.y += 1;
    if (held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)) m.y -= 1;
    if (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) m.x += 1;
    if (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT)) m.x -= 1;
    const float len = std::sqrt(m.x * m.x + m.y * m.y);
    // W with D gives (1, 1), length 1.41, scaled to (0.71, 0.71) so diagonals are no faster.
    // Opposite keys cancel to zero, which the test keeps away from the division.
    return len > 1.0f ? m / len : m;
}

}  // namespace render
