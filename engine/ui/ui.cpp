/*
 * Routes pointer presses, moves and releases to UI elements and remembers, per scene, what each
 * pointer was pressed on. UiSystem::Input takes the queued events first, then the input module's
 * pointers, and passes each through Ui::Route. A press is hit-tested against the draw order read
 * backwards, resolved to a handler and stored as a capture. Later moves and the release follow
 * that capture, not whatever lies under the pointer by then, so without a captured press they do
 * nothing.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

struct Capture {
    Ref<Component> target;  // the pointer target keeping the pointer; empty for a plain panel
    // Fixed at press time, so the release gives the same answer as the press even if the target is
    // hidden by then.
    bool blocks = true;
};

struct UiPointers {
    std::unordered_map<int, Capture> captures;
};

constexpr int kRunnerPointer = -1000;

// Disabled or dead components don't count. An enabled pointer target blocks by itself, with no
// need for an image or text that has raycastTarget set.
bool BlocksRaycasts(const Object& o) {
    for (auto& c : o.components()) {
        if (!c->enabled || !c->alive()) continue;
        if (dynamic_cast<const PointerTarget*>(c.get())) return true;
        if (auto* i = dynamic_cast<const Image*>(c.get()); i && i->raycastTarget) return true;
        if (auto* t = dynamic_cast<const Text*>(c.get()); t && t->raycastTarget) return true;
        if (auto* t = dynamic_cast<const RichText*>(c.get()); t && t->raycastTarget) return true;
    }
    return false;
}

// The pointer target that handles presses on `hit`: its own or its nearest ancestor's.
Component* HandlerOf(Object* hit) {
    // The walk ends before an object that has no parent, so that one is never a handler. A Canvas
    // ends it too, but only after its own components were tried.
    for (Object* o = hit; o && o->parent(); o = o->parent()) {
        for (auto& c : o->components())
            if (c->enabled && c->alive() && dynamic_cast<PointerTarget*>(c.get())) return c.get();
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void Collect(Object& o, std::vector<Object*>& out) {
    // An inactive object drops its whole subtree, while one without a RectTransform is only left
    // out itself and its children are still visited. Parents come before children, so children
    // draw on top.
    if (!o.activeInHierarchy() || !o.alive()) return;
    if (o.GetComponent<RectTransform>()) out.push_back(&o);
    for (size_t i = 0; i < o.children().size(); ++i) Collect(*o.children()[i], out);
}

glm::vec2 ToCanvas(glm::vec2 pixel) { return CanvasSpace::ScreenToCanvas(pixel); }

// Ends the capture of `pointerId` and hands it back; none when the pointer held nothing.
std::optional<Capture> Release(Scene& scene, int pointerId) {
    auto* state = scene.FindExtension<UiPointers>();
    if (!state) return std::nullopt;
    auto it = state->captures.find(pointerId);
    if (it == state->captures.end()) return std::nullopt;
    const Capture capture = it->second;
    // Erased before the caller notifies the target, so Holds is already false while the target's
    // PointerUp runs.
    state->captures.erase(it);
    return capture;
}

}  // namespace

std::vector<Object*> Ui::DrawOrder(Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : *scene.ComponentsOfType<Canvas>()) {
        if (!c->enabled || !c->object().activeInHierarchy()) continue;
        bool nested = false;
        // A canvas below another is skipped here because Collect reaches it through the outer one;
        // adding it again would list its elements twice. Its own sortOrder therefore has no
        // effect.
        for (Object* p = c->object().parent(); p && !nested; p = p->parent())
            nested = p->GetComponent<Canvas>();
        if (!nested) canvases.push_back(c);
    }
    // Stable, so canvases with equal sortOrder keep the order they were found in: orders 1, 0, 1
    // become 0, then the first 1, then the second.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Object*> out;
    for (Canvas* c : canvases) Collect(c->object(), out);
    return out;
}

Object* Ui::HitTest(Scene& scene, glm::vec2 canvasPoint) {
    const auto order = DrawOrder(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object* o = *it;
        if (!BlocksRaycasts(*o)) continue;
        // The RectTransform needs no null check, since Collect lists only objects that have one.
        if (o->GetComponent<RectTransform>()->ContainsCanvasPoint(canvasPoint)) return o;
    }
    return nullptr;
}

Component* Ui::HandlerAt(Scene& scene, glm::vec2 canvasPoint) {
    return HandlerOf(HitTest(scene, canvasPoint));
}

bool Ui::PointerDown(Scene& scene, int pointerId, glm::vec2 screenPixel) {
    auto& state = scene.Extension<UiPointers>();
    // A press reusing an id drops the old capture without telling its target, so a press that then
    // misses the UI leaves the pointer unheld.
    state.captures.erase(pointerId);
    const glm::vec2 p = ToCanvas(screenPixel);
    Object* hit = HitTest(scene, p);
    if (!hit) return false;
    Component* handler = HandlerOf(hit);
    auto* target = handler ? dynamic_cast<PointerTarget*>(handler) : nullptr;
    const bool blocks = target ? target->blocksTaps() : true;
    // A hit with no handler is stored as well, with an empty target and blocks true, so a plain
    // panel swallows the press until release.
    state.captures[pointerId] = {Ref<Component>(handler), blocks};
    if (target) target->PointerDown(p);
    return blocks;
}

void Ui::PointerMove(Scene& scene, int pointerId, glm::vec2 screenPixel) {
    auto* state = scene.FindExtension<UiPointers>();
    if (!state) return;
    auto it = state->captures.find(pointerId);
    if (it == state->captures.end()) return;
    if (Component* c = it->second.target.get())
        if (c->object().activeInHierarchy())
            dynamic_cast<PointerTarget*>(c)->PointerMove(ToCanvas(screenPixel));
}

bool Ui::PointerUp(Scene& scene, int pointerId, glm::vec2 screenPixel) {
    const auto capture = Release(scene, pointerId);
    if (!capture) return false;
    Component* c = capture->target.get();
    if (c && c->object().activeInHierarchy() && c->enabled) {
        const glm::vec2 p = ToCanvas(screenPixel);
        // Handlers are compared, not hit elements: pressing a button's icon and releasing on its
        // label still counts as over, since both resolve to the button.
        const bool over = HandlerOf(HitTest(scene, p)) == c;
        dynamic_cast<PointerTarget*>(c)->PointerUp(p, over);
    }
    return capture->blocks;
}

bool Ui::Route(Scene& scene, int pointerId, glm::vec2 screenPixel, Phase phase) {
    switch (phase) {
        case Phase::Began:
            return PointerDown(scene, pointerId, screenPixel);
        case Phase::Moved:
            PointerMove(scene, pointerId, screenPixel);
            return Holds(scene, pointerId);
        case Phase::Ended:
            return PointerUp(scene, pointerId, screenPixel);
        case Phase::Cancelled: {
            // Released away from everything: nothing fires.
            const auto capture = Release(scene, pointerId);
            if (!capture) return false;
            if (Component* c = capture->target.get())
                dynamic_cast<PointerTarget*>(c)->PointerUp({-1e9f, -1e9f}, false);
            return capture->blocks;
        }
    }
    return false;
}

bool Ui::Holds(const Scene& scene, int pointerId) {
    auto* state = scene.FindExtension<UiPointers>();
    return state && state->captures.count(pointerId);
}

bool Ui::Click(Scene& scene, Object& element, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    auto* rt = element.GetComponent<RectTransform>();
    if (!rt) return fail(element.path() + " is not a UI element (no rect)");
    if (!element.activeInHierarchy()) return fail(element.path() + " is hidden");
    const glm::vec2 centre = rt->CanvasRect().center();
    // Looked up before the press, because handlers may change what is on top.
    Object* hit = HitTest(scene, centre);
    const glm::vec2 pixel = CanvasSpace::CanvasToScreen(centre);
    PointerDown(scene, kRunnerPointer, pixel);
    PointerUp(scene, kRunnerPointer, pixel);
    if (!hit) return fail("nothing to press at the centre of " + element.path());
    // A hit on a child, or on another part of the same handler, still counts as pressing the
    // element.
    if (hit != &element && !hit->IsUnder(element) && HandlerOf(hit) != HandlerOf(&element))
        return fail(element.path() + " is covered by " + hit->path());
    return true;
}

std::optional<std::string> Ui::ReadText(const Object& element) {
    if (auto* t = element.GetComponent<Text>()) return t->text;
    if (auto* t = element.GetComponent<RichText>()) return t->plainText();
    return std::nullopt;
}

void UiSystem::Input(Scene& scene) {
    // Pointers released last frame are no longer held.
    std::erase_if(taken_, [&](int id) { return !Ui::Holds(scene, id); });
    // Events pushed by handlers during the loop land in the emptied queue_ and wait for the next
    // call.
    const auto events = std::move(queue_);
    queue_.clear();
    for (const Event& e : events) {
        const bool took = Ui::Route(scene, e.pointerId, e.screenPixel, e.phase);
        if (took && !IsTaken(e.pointerId)) taken_.push_back(e.pointerId);
    }
    // The input module's pointers: a press the UI takes is marked so it never taps the world.
    for (const Pointer& p : eng::Input::pointers()) {
        Ui::Phase phase;
        switch (p.phase) {
            case PointerPhase::Began:
                phase = Ui::Phase::Began;
                break;
            case PointerPhase::Moved:
                phase = Ui::Phase::Moved;
                break;
            case PointerPhase::Ended:
                phase = Ui::Phase::Ended;
                break;
            default:
                // Skips to the next pointer, so a phase without a case above routes nothing.
                continue;
        }
        const bool took = Ui::Route(scene, p.id, p.position, phase);
        if (took) {
            eng::Input::TakePointer(p.id);
            if (!IsTaken(p.id)) taken_.push_back(p.id);
        }
    }
    UiFocus::Update(scene);
}

bool UiSystem::IsTaken(int pointerId) const {
    return std::find(taken_.begin(), taken_.end(), pointerId) != taken_.end();
}

}  // namespace eng
