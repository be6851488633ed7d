#include "engine/ui/look_field.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/reflect.h"

namespace eng {

void LookField::OnFrame() {
    // The gamepad's right stick drags it as a finger would, so the player's sensitivity and
    // invert Y apply alike; real time, so a paused game does not change the stick's speed.
    TouchDist = injected_ + Input::PadStick(true) * (kPadLookSpeed * Time::unscaledDelta());
    injected_ = glm::vec2(0.0f);
    if (!Pressed) {
        auto* area = object().GetComponent<RectTransform>();
        if (!area) return;
        for (const Pointer& p : Input::pointers())
            if (p.phase == PointerPhase::Began && !p.taken &&
                area->ContainsCanvasPoint(CanvasSpace::ScreenToCanvas(p.position))) {
                Pressed = true;
                pointer_ = p.id;
                previous_ = p.position;
                break;
            }
        return;
    }
    const Pointer* p = Input::FindPointer(pointer_);
    if (!p) {
        Pressed = false;
        return;
    }
    const glm::vec2 d = p->position - previous_;
    previous_ = p->position;
    TouchDist += glm::vec2(d.x, -d.y);
    if (p->phase == PointerPhase::Ended) Pressed = false;
}

void LookField::Reflect(Reflector<LookField>& r) {
    r.state("TouchDist", &LookField::TouchDist).state("Pressed", &LookField::Pressed);
}

}  // namespace eng
