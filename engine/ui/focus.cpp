#include "engine/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/camera.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/look_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui.h"

namespace eng {
namespace {

struct FocusState {
    Ref<Object> focused;
    bool shown = false;
    glm::vec2 mouse{-1.0f};  // where the mouse was last frame
};

glm::vec2 CentreOf(const Object& o) {
    return o.GetComponent<RectTransform>()->CanvasRect().center();
}

bool OnScreen(glm::vec2 canvasPoint) {
    const glm::vec2 p = CanvasSpace::CanvasToScreen(canvasPoint);
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width) &&
           p.y <= static_cast<float>(Screen::height);
}

// A press at the element's centre would reach `handler`.
bool Pressable(Scene& scene, const Object& element, const Component* handler) {
    if (!handler || !element.activeInHierarchy() || !element.GetComponent<RectTransform>())
        return false;
    const glm::vec2 centre = CentreOf(element);
    return OnScreen(centre) && Ui::HandlerAt(scene, centre) == handler;
}

Component* Control(const Object& o) {
    if (auto* b = o.GetComponent<Button>(); b && b->enabled && b->interactable) return b;
    if (auto* s = o.GetComponent<Slider>(); s && s->enabled && s->interactable) return s;
    return nullptr;
}

// The nearest control from `from` whose centre lies towards `dir`, weighing a sideways step
// twice a step along, so "down" keeps to a column before it jumps across.
Object* Towards(const std::vector<Object*>& controls, const Object& from, glm::vec2 dir) {
    const glm::vec2 at = CentreOf(from);
    Object* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Object* c : controls) {
        if (c == &from) continue;
        const glm::vec2 v = CentreOf(*c) - at;
        const float along = glm::dot(v, dir);
        if (along <= 1.0f) continue;
        const float across = glm::length(v - along * dir);
        if (const float score = along + 2.0f * across; score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

// The element right under the canvas that holds `o`: a page, a dialog, the HUD.
const Object* PanelOf(const Object& o) {
    const Object* at = &o;
    while (at->parent() && at->parent()->parent() && !at->parent()->GetComponent<Canvas>())
        at = at->parent();
    return at;
}

// Where the focus starts: the first control of the last-drawn panel that offers a choice (a
// dialog on top, else the page), not a lone corner button drawn after the page.
Object* Opening(const std::vector<Object*>& controls) {
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const Object* panel = PanelOf(**it);
        const auto first = std::find_if(controls.begin(), controls.end(),
                                        [&](const Object* c) { return PanelOf(*c) == panel; });
        if (*first != *it) return *first;
    }
    return controls.front();
}

void Nudge(Slider& slider, float sign) {
    const float step = slider.wholeNumbers ? 1.0f : (slider.maxValue - slider.minValue) / 10.0f;
    slider.SetValue(slider.value() + sign * step);
}

bool NavigationDown(Key key, PadButton pad) {
    return Input::GetKeyDown(key) || Input::GetPadButtonDown(pad);
}

// The mouse moved or a touch began: the pointer is the player's way in again.
bool PointerInUse(FocusState& state) {
    const glm::vec2 mouse = Input::mousePosition();
    const bool moved = state.mouse.x >= 0 && mouse != state.mouse;
    state.mouse = mouse;
    if (moved) return true;
    for (const Pointer& p : Input::pointers())
        if (p.id != Input::kPadId &&
            (p.phase == PointerPhase::Began || p.phase == PointerPhase::Moved))
            return true;
    return false;
}

}  // namespace

std::vector<Object*> UiFocus::Reachable(Scene& scene) {
    std::vector<Object*> out;
    for (Object* o : Ui::DrawOrder(scene))
        if (Pressable(scene, *o, Control(*o))) out.push_back(o);
    return out;
}

bool UiFocus::PlayControlsReachable(Scene& scene) {
    for (Joystick* j : *scene.ComponentsOfType<Joystick>())
        if (j->enabled && Pressable(scene, j->object(), j)) return true;
    for (LookField* l : *scene.ComponentsOfType<LookField>())
        if (l->enabled && Pressable(scene, l->object(), l)) return true;
    return false;
}

Object* UiFocus::Shown(Scene& scene) {
    auto* state = scene.FindExtension<FocusState>();
    return state && state->shown && state->focused ? state->focused.get() : nullptr;
}

void UiFocus::Update(Scene& scene) {
    auto& state = scene.Extension<FocusState>();
    const bool up = NavigationDown(Key::Up, PadButton::DPadUp);
    const bool down = NavigationDown(Key::Down, PadButton::DPadDown);
    const bool left = NavigationDown(Key::Left, PadButton::DPadLeft);
    const bool right = NavigationDown(Key::Right, PadButton::DPadRight);
    const bool tab = Input::GetKeyDown(Key::Tab);
    const bool select =
        Input::GetKeyDown(Key::Enter) || (state.shown && Input::GetPadButtonDown(PadButton::South));
    const bool navigating = up || down || left || right || tab || select;

    if (PointerInUse(state)) state.shown = false;
    if ((!state.shown && !navigating) || PlayControlsReachable(scene)) {
        state.shown = false;
        Input::SetPadSouthSelects(false);
        return;
    }
    // With no key down the focus stays while its control can still be pressed: the whole page
    // is looked over only when a key asks for it, or when the page changed under the focus.
    if (!navigating && state.focused && Pressable(scene, *state.focused, Control(*state.focused))) {
        Input::SetPadSouthSelects(true);
        return;
    }
    const std::vector<Object*> controls = Reachable(scene);
    if (controls.empty()) {
        state.shown = false;
        Input::SetPadSouthSelects(false);
        return;
    }
    const bool kept = state.focused && std::find(controls.begin(), controls.end(),
                                                 state.focused.get()) != controls.end();
    if (!kept) {
        // A page changed under the focus, or it is shown for the first time: it starts on the
        // top panel's first control, and the key that showed it does nothing more.
        state.focused = Ref<Object>(Opening(controls));
        if (!state.shown) {
            state.shown = navigating;
            Input::SetPadSouthSelects(state.shown);
            return;
        }
    }
    state.shown = true;
    Object& focused = *state.focused;
    auto* slider = focused.GetComponent<Slider>();
    if (slider && (left || right)) {
        Nudge(*slider, right ? 1.0f : -1.0f);
    } else if (up || down || left || right) {
        const glm::vec2 dir = up     ? glm::vec2(0, -1)
                              : down ? glm::vec2(0, 1)
                              : left ? glm::vec2(-1, 0)
                                     : glm::vec2(1, 0);
        if (Object* next = Towards(controls, focused, dir)) state.focused = Ref<Object>(next);
    } else if (tab) {
        const auto it = std::find(controls.begin(), controls.end(), &focused);
        const auto n = static_cast<long>(controls.size());
        const bool back = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
        const long i = ((it - controls.begin()) + (back ? n - 1 : 1)) % n;
        state.focused = Ref<Object>(controls[static_cast<size_t>(i)]);
    } else if (select && focused.GetComponent<Button>()) {
        Ui::Click(scene, focused);
    }
    Input::SetPadSouthSelects(true);
}

}  // namespace eng
