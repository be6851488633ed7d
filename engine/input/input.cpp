#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {
namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct State {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    std::vector<Pointer> pointers;
    std::vector<InputEvent> queue;
    std::shared_ptr<InputSource> source;
    glm::vec2 mouse{0.0f};
    float scroll = 0.0f;
    bool touchSeen = false;
    bool focusLost = false;
};
State& S() {
    static State s;
    return s;
}

constexpr const char* kNames[kKeys] = {
    "none",  "a",      "b",   "c",         "d",         "e",          "f",
    "g",     "h",      "i",   "j",         "k",         "l",          "m",
    "n",     "o",      "p",   "q",         "r",         "s",          "t",
    "u",     "v",      "w",   "x",         "y",         "z",          "0",
    "1",     "2",      "3",   "4",         "5",         "6",          "7",
    "8",     "9",      "up",  "down",      "left",      "right",      "space",
    "enter", "escape", "tab", "backspace", "leftshift", "rightshift", "leftcontrol"};

Pointer* Find(int id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}
}  // namespace

bool Input::GetKey(Key k) { return S().held[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(Key k) { return S().down[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(Key k) { return S().up[static_cast<size_t>(k)]; }

float Input::GetAxis(std::string_view name) {
    const auto axis = [](Key plus1, Key plus2, Key minus1, Key minus2) {
        float v = 0.0f;
        if (GetKey(plus1) || GetKey(plus2)) v += 1.0f;
        if (GetKey(minus1) || GetKey(minus2)) v -= 1.0f;
        return v;
    };
    if (name == "Vertical") return axis(Key::W, Key::Up, Key::S, Key::Down);
    if (name == "Horizontal") return axis(Key::D, Key::Right, Key::A, Key::Left);
    if (name == "Mouse ScrollWheel") return S().scroll;
    return 0.0f;
}

const std::vector<Pointer>& Input::pointers() { return S().pointers; }
bool Input::focusLost() { return S().focusLost; }
const Pointer* Input::FindPointer(int id) { return Find(id); }
bool Input::touchSupported() { return S().touchSeen; }
glm::vec2 Input::mousePosition() { return S().mouse; }

void Input::TakePointer(int id) {
    if (Pointer* p = Find(id)) p->taken = true;
}
bool Input::IsPointerTaken(int id) {
    const Pointer* p = Find(id);
    return p && p->taken;
}

void Input::Feed(const InputEvent& e) { S().queue.push_back(e); }
void Input::SetSource(std::shared_ptr<InputSource> source) { S().source = std::move(source); }

Key Input::KeyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "esc" || lower == "back") return Key::Escape;
    if (lower == "return") return Key::Enter;
    if (lower == "shift") return Key::LeftShift;
    for (size_t i = 1; i < kKeys; ++i)
        if (lower == kNames[i]) return static_cast<Key>(i);
    return Key::None;
}

const char* Input::KeyName(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < kKeys ? kNames[i] : "none";
}

void Input::BeginFrame() {
    State& s = S();
    if (s.source) s.source->Poll(s.queue);
    s.down.fill(false);
    s.up.fill(false);
    s.scroll = 0.0f;
    s.focusLost = false;

    // Ended pointers leave; the rest start the frame stationary, with no movement.
    std::erase_if(s.pointers, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
    for (auto& p : s.pointers) {
        p.phase = PointerPhase::Stationary;
        p.delta = glm::vec2(0.0f);
    }

    std::vector<InputEvent> later;  // events for pointers that already changed phase this frame
    std::vector<int> began;
    std::vector<int> deferred;     // pointers with an event held back: their later ones wait too
    std::vector<size_t> heldBack;  // keys likewise
    const auto defer = [&](const InputEvent& e) {
        later.push_back(e);
        deferred.push_back(e.pointer);
    };
    for (const InputEvent& e : s.queue) {
        const auto k = static_cast<size_t>(e.key);
        const bool isPointer = e.type == InputEvent::Type::PointerDown ||
                               e.type == InputEvent::Type::PointerMove ||
                               e.type == InputEvent::Type::PointerUp;
        if (isPointer && std::count(deferred.begin(), deferred.end(), e.pointer)) {
            later.push_back(e);
            continue;
        }
        const bool isKey = e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
        if (isKey && std::count(heldBack.begin(), heldBack.end(), k)) {
            later.push_back(e);
            continue;
        }
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                if (k > 0 && k < kKeys && !s.held[k]) {
                    s.held[k] = true;
                    s.down[k] = true;
                }
                break;
            case InputEvent::Type::KeyUp:
                if (k > 0 && k < kKeys && s.down[k]) {
                    // Tapped within one frame: held for this frame, released the next, as a
                    // pointer press is, so code that polls the held state sees the tap.
                    later.push_back(e);
                    heldBack.push_back(k);
                } else if (k > 0 && k < kKeys && s.held[k]) {
                    s.held[k] = false;
                    s.up[k] = true;
                    heldBack.push_back(k);  // pressed again: next frame
                }
                break;
            case InputEvent::Type::Scroll:
                s.scroll += e.scroll;
                break;
            case InputEvent::Type::FocusLost:
                s.focusLost = true;
                break;
            case InputEvent::Type::PointerDown: {
                if (e.pointer == kMouseId)
                    s.mouse = e.position;
                else
                    s.touchSeen = true;
                if (Pointer* old = Find(e.pointer)) {
                    if (old->phase == PointerPhase::Ended) defer(e);  // pressed again: next frame
                    break;                                            // else a repeat
                }
                Pointer p;
                p.id = e.pointer;
                p.position = p.pressPosition = e.position;
                p.phase = PointerPhase::Began;
                s.pointers.push_back(p);
                began.push_back(e.pointer);
                break;
            }
            case InputEvent::Type::PointerMove: {
                if (e.pointer == kMouseId) s.mouse = e.position;
                Pointer* p = Find(e.pointer);
                if (!p || p->phase == PointerPhase::Ended)
                    break;  // no button held, or already lifted
                if (p->phase == PointerPhase::Began &&
                    std::count(began.begin(), began.end(), e.pointer)) {
                    defer(e);
                    break;
                }
                p->delta += e.position - p->position;
                p->position = e.position;
                if (p->delta != glm::vec2(0.0f)) p->phase = PointerPhase::Moved;
                break;
            }
            case InputEvent::Type::PointerUp: {
                if (e.pointer == kMouseId) s.mouse = e.position;
                Pointer* p = Find(e.pointer);
                if (!p || p->phase == PointerPhase::Ended) break;
                if (std::count(began.begin(), began.end(), e.pointer)) {
                    defer(e);  // seen down for one frame first
                    break;
                }
                p->delta += e.position - p->position;
                p->position = e.position;
                p->phase = PointerPhase::Ended;
                break;
            }
        }
    }
    s.queue = std::move(later);
}

void Input::Reset() {
    State& s = S();
    s = State{};
}

}  // namespace eng
