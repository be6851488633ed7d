#include "render/input_mapper.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace karanlik {

void InputMapper::SetCaptured(bool captured) {
    if (captured == captured_) return;
    // A mouse press in progress ends where it is: it must not stay down through the switch.
    if (auto it = down_pointers_.find(0); it != down_pointers_.end()) Release(0, it->second);
    captured_ = captured;
    look_ = {0, 0};
}

void InputMapper::Press(int id, glm::vec2 p) {
    down_pointers_[id] = p;
    movedThisFrame_.insert(id);
    events_.push_back({id, p, Phase::Began});
}

void InputMapper::MoveTo(int id, glm::vec2 p) {
    auto it = down_pointers_.find(id);
    if (it == down_pointers_.end()) return;  // hovering is not a pointer event
    it->second = p;
    movedThisFrame_.insert(id);
    events_.push_back({id, p, Phase::Moved});
}

void InputMapper::Release(int id, glm::vec2 p) {
    if (!down_pointers_.erase(id)) return;
    movedThisFrame_.insert(id);
    events_.push_back({id, p, Phase::Ended});
}

void InputMapper::Handle(const SDL_Event& e, int width, int height) {
    width_ = width > 0 ? width : width_;
    height_ = height > 0 ? height : height_;
    const glm::vec2 centre(static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f);
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) {
                held_.insert(e.key.keysym.sym);
                down_.insert(e.key.keysym.sym);
            }
            break;
        case SDL_KEYUP:
            held_.erase(e.key.keysym.sym);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger reports itself
            if (captured_)
                look_ +=
                    glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            else
                MoveTo(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Press(0, captured_ ? centre
                               : glm::vec2(static_cast<float>(e.button.x),
                                           static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Release(0, captured_ ? centre
                                 : glm::vec2(static_cast<float>(e.button.x),
                                             static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEWHEEL:
            wheel_ += static_cast<float>(e.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const glm::vec2 p(e.tfinger.x * static_cast<float>(width_),
                              e.tfinger.y * static_cast<float>(height_));
            const int64_t key = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                const int id = nextFinger_++;
                fingerIds_[key] = id;
                Press(id, p);
                break;
            }
            auto it = fingerIds_.find(key);
            if (it == fingerIds_.end()) break;
            if (e.type == SDL_FINGERMOTION) {
                MoveTo(it->second, p);
            } else {
                Release(it->second, p);
                fingerIds_.erase(it);
                if (fingerIds_.empty()) nextFinger_ = 1;
            }
            break;
        }
        default:
            break;
    }
}

std::vector<InputMapper::Pointer> InputMapper::TakePointers() {
    std::vector<Pointer> out = std::move(events_);
    events_.clear();
    for (const auto& [id, p] : down_pointers_)
        if (!movedThisFrame_.count(id)) out.push_back({id, p, Phase::Stationary});
    movedThisFrame_.clear();
    return out;
}

glm::vec2 InputMapper::TakeLook() {
    const glm::vec2 l = look_;
    look_ = {0, 0};
    return l;
}

glm::vec2 InputMapper::move() const {
    glm::vec2 m(0.0f);
    if (Held(SDLK_w) || Held(SDLK_UP)) m.y += 1;
    if (Held(SDLK_s) || Held(SDLK_DOWN)) m.y -= 1;
    if (Held(SDLK_d) || Held(SDLK_RIGHT)) m.x += 1;
    if (Held(SDLK_a) || Held(SDLK_LEFT)) m.x -= 1;
    const float len = std::sqrt(m.x * m.x + m.y * m.y);
    return len > 1.0f ? m / len : m;
}

bool InputMapper::backPressed() const { return WentDown(SDLK_ESCAPE) || WentDown(SDLK_AC_BACK); }

void InputMapper::EndFrame() {
    down_.clear();
    wheel_ = 0;
}

}  // namespace karanlik
