/*
 * Turns raw input events into one consistent state per frame, kept in a single static `State` that
 * the static methods share. `Feed` only queues an event, adding the key or pointer event that a
 * gamepad button stands for. `BeginFrame` then polls the source into the same queue, clears what
 * lasts one frame and applies the events in order. An event that would change a key or pointer a
 * second time in a frame is carried to the next, with the later ones for that key or pointer
 * behind it. The getters read the result and change nothing.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/camera.h"

namespace eng {
namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);

// `held`, `padHeld`, `padAxes`, `mouse` and the touch flags persist until an event changes them;
// `down`, `up`, `padDown`, `scroll`, `mouseLook` and `focusLost` describe one frame and are
// cleared by `BeginFrame`.
struct State {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    std::vector<Pointer> pointers;
    std::vector<InputEvent> queue;
    std::shared_ptr<InputSource> source;
    glm::vec2 mouse{0.0f};
    float scroll = 0.0f;
    glm::vec2 mouseLook{0.0f};
    bool touchSeen = false;
    bool touchInUse = true;
    bool focusLost = false;
    std::array<bool, kPadButtons> padHeld{};
    std::array<bool, kPadButtons> padDown{};
    std::array<float, kPadAxes> padAxes{};
    // Changed by `Feed` at once, while `padHeld` waits for `BeginFrame`. A press and release fed
    // between two frames would look like a release of nothing if `Feed` compared with `padHeld`.
    std::array<bool, kPadButtons> padFed{};
    bool padSouthSelects = false;  ///< the UI focus takes the south button
    bool southAtCentre = false;    ///< the south button's press went to the crosshair  ///< held as
                                   ///< fed, ahead of the frames
};
State& S() {
    static State s;
    return s;
}

// Indexed by `Key`, so the order must match the enum: "f" is entry 6, as `Key::F` is 6. A key
// added to the enum without a name here leaves a null entry, which `KeyFromName` must not compare
// with.
constexpr const char* kNames[kKeys] = {
    "none",        "a",     "b",     "c",      "d",   "e",         "f",         "g",
    "h",           "i",     "j",     "k",      "l",   "m",         "n",         "o",
    "p",           "q",     "r",     "s",      "t",   "u",         "v",         "w",
    "x",           "y",     "z",     "0",      "1",   "2",         "3",         "4",
    "5",           "6",     "7",     "8",      "9",   "up",        "down",      "left",
    "right",       "space", "enter", "escape", "tab", "backspace", "leftshift", "rightshift",
    "leftcontrol", "pause"};

struct PadName {
    const char* name;
    PadButton button;
};
// Names are in lower case because `PadButtonFromName` lowers its input before comparing.
constexpr PadName kPadNames[] = {{"a", PadButton::South},         {"south", PadButton::South},
                                 {"b", PadButton::East},          {"east", PadButton::East},
                                 {"x", PadButton::West},          {"west", PadButton::West},
                                 {"y", PadButton::North},         {"north", PadButton::North},
                                 {"back", PadButton::Back},       {"start", PadButton::Start},
                                 {"lb", PadButton::LeftShoulder}, {"rb", PadButton::RightShoulder},
                                 {"ls", PadButton::LeftStick},    {"rs", PadButton::RightStick},
                                 {"up", PadButton::DPadUp},       {"down", PadButton::DPadDown},
                                 {"left", PadButton::DPadLeft},   {"right", PadButton::DPadRight}};

// The key a gamepad button stands for; None for the south button (a press at the crosshair)
// and for buttons the game has no use for.
Key KeyForPad(PadButton b) {
    switch (b) {
        case PadButton::East:
            return Key::Escape;
        case PadButton::Start:
            return Key::Pause;
        case PadButton::RightShoulder:
            return Key::F;
        case PadButton::LeftShoulder:
            return Key::R;
        default:
            return Key::None;
    }
}

// The result points into the vector, so it is good only until a pointer is added or erased. Ids
// are unique there, since a press is added only when no entry has its id.
Pointer* Find(int id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}
}  // namespace

// The key is used as an index without a range check here and in the next two getters: pass a real
// key, not `Key::Count`.
bool Input::GetKey(Key k) { return S().held[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(Key k) { return S().down[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(Key k) { return S().up[static_cast<size_t>(k)]; }

float Input::GetAxis(std::string_view name) {
    // Two keys for the same direction count once and opposite ones cancel: W with Up gives 1, W
    // with S gives 0.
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
bool Input::touchInUse() { return S().touchInUse; }
glm::vec2 Input::mouseLook() { return S().mouseLook; }
bool Input::GetPadButton(PadButton b) { return S().padHeld[static_cast<size_t>(b)]; }
bool Input::GetPadButtonDown(PadButton b) { return S().padDown[static_cast<size_t>(b)]; }
float Input::GetPadAxis(PadAxis a) { return S().padAxes[static_cast<size_t>(a)]; }

glm::vec2 Input::PadStick(bool right) {
    const glm::vec2 v(GetPadAxis(right ? PadAxis::RightX : PadAxis::LeftX),
                      GetPadAxis(right ? PadAxis::RightY : PadAxis::LeftY));
    const float len = glm::length(v);
    // Also keeps a zero length from reaching the division below.
    if (len <= kStickDeadZone) return glm::vec2(0.0f);
    // Scaling the length rather than each axis keeps the direction. A stick at (0.6, 0) gives (0.6
    // − 0.2) / 0.8 = 0.5; a corner reading of (1, 1), length 1.41, is capped to length 1.
    const float scaled = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone));
    return v * (scaled / len);
}

void Input::PadButtonDown(PadButton b) {
    InputEvent e;
    e.type = InputEvent::Type::PadButtonDown;
    e.button = b;
    Feed(e);
}
void Input::PadButtonUp(PadButton b) {
    InputEvent e;
    e.type = InputEvent::Type::PadButtonUp;
    e.button = b;
    Feed(e);
}
void Input::PadAxisMoved(PadAxis a, float value) {
    InputEvent e;
    e.type = InputEvent::Type::PadAxisMoved;
    e.axis = a;
    e.value = value;
    Feed(e);
}

bool Input::PadButtonFromName(std::string_view name, PadButton& out) {
    std::string lower(name);
    // `std::tolower` is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const PadName& n : kPadNames)
        if (lower == n.name) {
            out = n.button;
            return true;
        }
    return false;
}
glm::vec2 Input::mousePosition() { return S().mouse; }

void Input::TakePointer(int id) {
    // The mark lives in the pointer itself, so it goes when the pointer is erased; an id that is
    // not down is ignored.
    if (Pointer* p = Find(id)) p->taken = true;
}
bool Input::IsPointerTaken(int id) {
    const Pointer* p = Find(id);
    return p && p->taken;
}

void Input::Feed(const InputEvent& e) {
    State& s = S();
    using T = InputEvent::Type;
    // An unplugged pad is never queued as such: it becomes ordinary releases passed back through
    // `Feed`, so the keys and the crosshair press that its buttons stood for are let go too.
    if (e.type == T::PadRemoved) {
        for (size_t i = 0; i < kPadButtons; ++i)
            if (s.padFed[i]) PadButtonUp(static_cast<PadButton>(i));
        for (size_t i = 0; i < kPadAxes; ++i) PadAxisMoved(static_cast<PadAxis>(i), 0.0f);
        return;
    }
    if (e.type != T::PadButtonDown && e.type != T::PadButtonUp) {
        s.queue.push_back(e);
        return;
    }
    const bool down = e.type == T::PadButtonDown;
    const auto i = static_cast<size_t>(e.button);
    if (i >= kPadButtons || s.padFed[i] == down) return;  // a repeat, or a release of nothing
    s.padFed[i] = down;
    // The button's own event goes in ahead of the one derived from it: a right shoulder press
    // queues `PadButtonDown`, then `KeyDown` for F.
    s.queue.push_back(e);
    // What the button stands for follows it, so the game answers it as it answers the keys
    // and the captured mouse's click.
    if (e.button == PadButton::South) {
        // A press the focus took is released the same way, whatever the focus does meanwhile.
        if (down) s.southAtCentre = !s.padSouthSelects;
        // The choice made at the press also decides the release. If the focus appears while south
        // is held at the crosshair, `PointerUp` is still sent and the pointer does not stay down.
        if (!s.southAtCentre) return;
        // The middle is worked out when the event is fed, not when it is applied: a 1920 by 1080
        // screen gives (960, 540).
        const glm::vec2 centre(static_cast<float>(Screen::width) * 0.5f,
                               static_cast<float>(Screen::height) * 0.5f);
        s.queue.push_back({down ? T::PointerDown : T::PointerUp, Key::None, kPadId, centre, 0.0f});
    } else if (const Key k = KeyForPad(e.button); k != Key::None) {
        s.queue.push_back({down ? T::KeyDown : T::KeyUp, k, 0, {}, 0.0f});
    }
}
void Input::SetSource(std::shared_ptr<InputSource> source) { S().source = std::move(source); }

void Input::SetPadSouthSelects(bool selects) { S().padSouthSelects = selects; }

Key Input::KeyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Aliases come before the table. "back" means Escape here, while `PadButtonFromName` reads it
    // as the pad's Back button.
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

namespace {
/// What a frame leaves for the next: events for pointers and keys that already changed phase
/// this frame, so that each change is seen for a frame of its own.
struct HeldEvents {
    // In arrival order; becomes the start of the next frame's queue.
    std::vector<InputEvent> later;
    std::vector<int> began;
    std::vector<int> deferred;     // pointers with an event held back: their later ones wait too
    std::vector<size_t> heldBack;  // keys likewise
    void Defer(const InputEvent& e) {
        later.push_back(e);
        deferred.push_back(e.pointer);
    }
};

void ApplyKeyEvent(State& s, const InputEvent& e, HeldEvents& held) {
    const auto k = static_cast<size_t>(e.key);
    // Drops `Key::None` and values beyond the table before they are used as an index.
    if (k == 0 || k >= kKeys) return;
    if (e.type == InputEvent::Type::KeyDown) {
        s.touchInUse = false;
        // A repeated `KeyDown` for a held key does not set `down` again, though it still marks
        // touch as not in use.
        if (!s.held[k]) {
            s.held[k] = true;
            s.down[k] = true;
        }
    } else if (s.down[k]) {
        // Tapped within one frame: held for this frame, released the next, as a pointer press
        // is, so code that polls the held state sees the tap.
        held.later.push_back(e);
        // Later events for this key must now wait as well. Down, up, down fed together are seen as
        // down in the first frame, up in the second and down again in the third.
        held.heldBack.push_back(k);
    } else if (s.held[k]) {
        s.held[k] = false;
        s.up[k] = true;
        held.heldBack.push_back(k);  // pressed again: next frame
    }
}

void ApplyPointerEvent(State& s, const InputEvent& e, HeldEvents& held) {
    const bool beganNow = std::count(held.began.begin(), held.began.end(), e.pointer) > 0;
    switch (e.type) {
        case InputEvent::Type::PointerDown: {
            if (e.pointer == Input::kMouseId) s.mouse = e.position;
            // Touch ids start at 0. The mouse (−1) and the pad's crosshair pointer (−2) are
            // negative, so neither counts as a touch.
            if (e.pointer >= 0) s.touchSeen = s.touchInUse = true;
            if (e.pointer == Input::kMouseId) s.touchInUse = false;
            if (Pointer* old = Find(e.pointer)) {
                // An ended pointer stays listed until the next `BeginFrame`, so its id is not free
                // for a new press before then.
                if (old->phase == PointerPhase::Ended) held.Defer(e);  // pressed again: next frame
                return;                                                // else a repeat
            }
            Pointer p;
            p.id = e.pointer;
            p.position = p.pressPosition = e.position;
            p.phase = PointerPhase::Began;
            // Appending keeps the list in press order.
            s.pointers.push_back(p);
            held.began.push_back(e.pointer);
            return;
        }
        case InputEvent::Type::PointerMove: {
            if (e.pointer == Input::kMouseId) {
                s.mouse = e.position;
                s.touchInUse = false;
            }
            Pointer* p = Find(e.pointer);
            if (!p || p->phase == PointerPhase::Ended) return;  // no button held, or lifted
            // The first frame shows the press where it landed with no delta; the movement arrives
            // in the next frame.
            if (p->phase == PointerPhase::Began && beganNow) {
                held.Defer(e);
                return;
            }
            // Moves within a frame add up: from x 10 to 14 and then 20 gives a delta of 4 + 6 =
            // 10.
            p->delta += e.position - p->position;
            p->position = e.position;
            if (p->delta != glm::vec2(0.0f)) p->phase = PointerPhase::Moved;
            return;
        }
        default: {  // PointerUp
            if (e.pointer == Input::kMouseId) s.mouse = e.position;
            Pointer* p = Find(e.pointer);
            if (!p || p->phase == PointerPhase::Ended) return;
            if (beganNow) {
                held.Defer(e);  // seen down for one frame first
                return;
            }
            // The last stretch counts too, but the phase becomes `Ended` rather than `Moved`, so
            // code following a drag must read `delta` on the release as well.
            p->delta += e.position - p->position;
            p->position = e.position;
            p->phase = PointerPhase::Ended;
            return;
        }
    }
}

/// Scroll, the gamepad, the captured mouse and the window's focus: nothing waits a frame.
void ApplyDeviceEvent(State& s, const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::Scroll:
            s.scroll += e.scroll;
            s.touchInUse = false;
            break;
        case InputEvent::Type::PadButtonDown: {
            const auto b = static_cast<size_t>(e.button);
            s.padDown[b] = !s.padHeld[b];
            s.padHeld[b] = true;
            s.touchInUse = false;
            break;
        }
        case InputEvent::Type::PadButtonUp:
            // Applied at once, unlike a key's release: a tap within one frame leaves `padDown`
            // true and `padHeld` false.
            s.padHeld[static_cast<size_t>(e.button)] = false;
            break;
        case InputEvent::Type::PadAxisMoved:
            if (static_cast<size_t>(e.axis) < kPadAxes) {
                s.padAxes[static_cast<size_t>(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
                // The small drift of a resting stick must not hide the touch controls, so only
                // travel beyond the dead zone counts as use.
                if (std::fabs(e.value) > Input::kStickDeadZone) s.touchInUse = false;
            }
            break;
        case InputEvent::Type::MouseLook:
            s.mouseLook += e.position;
            s.touchInUse = false;
            break;
        case InputEvent::Type::FocusLost:
            s.focusLost = true;
            break;
        default:
            break;  // PadRemoved: Feed turned it into releases
    }
}
}  // namespace

void Input::BeginFrame() {
    State& s = S();
    // The source appends behind events carried over or fed since the last frame, so those apply
    // first.
    if (s.source) s.source->Poll(s.queue);
    s.down.fill(false);
    s.up.fill(false);
    s.scroll = 0.0f;
    s.focusLost = false;
    s.padDown.fill(false);
    s.mouseLook = glm::vec2(0.0f);

    // Ended pointers leave; the rest start the frame stationary, with no movement.
    std::erase_if(s.pointers, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
    for (auto& p : s.pointers) {
        p.phase = PointerPhase::Stationary;
        p.delta = glm::vec2(0.0f);
    }

    HeldEvents held;
    // The handlers must put events in `held.later`, not in `s.queue`, because growing the queue
    // here would invalidate the loop.
    for (const InputEvent& e : s.queue) {
        const auto k = static_cast<size_t>(e.key);
        const bool isPointer = e.type == InputEvent::Type::PointerDown ||
                               e.type == InputEvent::Type::PointerMove ||
                               e.type == InputEvent::Type::PointerUp;
        // Keeps each pointer's events in order. For down, move, up in one frame, the move is
        // deferred and the up must wait behind it, or the pointer would end before it moved.
        if (isPointer && std::count(held.deferred.begin(), held.deferred.end(), e.pointer)) {
            held.later.push_back(e);
            continue;
        }
        const bool isKey = e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
        if (isKey && std::count(held.heldBack.begin(), held.heldBack.end(), k)) {
            held.later.push_back(e);
            continue;
        }
        if (isKey)
            ApplyKeyEvent(s, e, held);
        else if (isPointer)
            ApplyPointerEvent(s, e, held);
        else
            ApplyDeviceEvent(s, e);
    }
    // Replaces the applied events with the waiting ones, which lead the next frame.
    s.queue = std::move(held.later);
}

void Input::Reset() {
    State& s = S();
    // Drops the source and any queued events as well, and sets `touchInUse` back to true.
    s = State{};
}

}  // namespace eng
