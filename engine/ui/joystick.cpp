/*
 * Turns a finger, the gamepad's left stick or a held direction into one steering direction.
 * OnFrame gives way to Hold first, then follows a captured finger, and reads the gamepad only when
 * there is neither. Every source steers through Drag and lets go through Lift, which keep the
 * direction, handle and footstep in step.
 */
#include "engine/ui/joystick.h"

#include "engine/input/input.h"
#include "engine/scene/reflect.h"

namespace eng {

Rect Joystick::Ring() const {
    if (background) return background->CanvasRect();
    if (auto* own = object().GetComponent<RectTransform>()) return own->CanvasRect();
    return {};
}

void Joystick::OnStart() {
    if (footstep) footstep->SetActive(false);
    centre_ = CanvasSpace::CanvasToScreen(Ring().center());
}

void Joystick::OnFrame() {
    if (holding_) return;
    if (pointer_ == kNone) {
        // A gamepad's left stick steers while no finger does.
        if (const glm::vec2 pad = Input::PadStick(false); pad != glm::vec2(0.0f)) {
            Drag(pad);
            padSteering_ = true;
        } else if (padSteering_) {
            // The flag makes Lift run once when the stick returns to zero, not on every idle
            // frame.
            padSteering_ = false;
            Lift();
        }
        auto* area = object().GetComponent<RectTransform>();
        if (!area) return;
        for (const Pointer& p : Input::pointers())
            if (p.phase == PointerPhase::Began && !p.taken &&
                area->ContainsCanvasPoint(CanvasSpace::ScreenToCanvas(p.position))) {
                pointer_ = p.id;  // a press alone gives no direction
                // Measured again at each press, in case the ring has moved or the canvas scale has
                // changed since OnStart.
                centre_ = CanvasSpace::CanvasToScreen(Ring().center());
                break;
            }
        return;
    }
    const Pointer* p = Input::FindPointer(pointer_);
    if (!p || p->phase == PointerPhase::Ended) return Lift();
    if (p->phase != PointerPhase::Moved) return;
    // Half the ring's width in screen pixels: width 200 at scale 2 gives 200, so a finger 100
    // right of and 50 above the centre steers (0.5, 0.25).
    const float radius = Ring().w * 0.5f * CanvasSpace::Scale();
    if (radius <= 0.0f) return;
    const glm::vec2 offset = p->position - centre_;
    Drag(glm::vec2(offset.x, -offset.y) / radius);
}

void Joystick::Drag(glm::vec2 d) {
    // Shortened before an axis is dropped: under "Horizontal", (3, 4) becomes (0.6, 0.8) and then
    // (0.6, 0), not (1, 0).
    if (glm::length(d) > 1.0f) d = glm::normalize(d);
    if (AxisOptions == "Horizontal") d.y = 0.0f;
    if (AxisOptions == "Vertical") d.x = 0.0f;
    direction_ = d;
    if (handle) handle->offset = glm::vec2(d.x, -d.y) * (Ring().w * 0.5f * HandleRange);
    if (footstep) footstep->SetActive(true);
}

void Joystick::Lift() {
    pointer_ = kNone;
    holding_ = false;
    direction_ = glm::vec2(0.0f);
    if (handle) handle->offset = glm::vec2(0.0f);
    if (footstep) footstep->SetActive(false);
}

void Joystick::Hold(glm::vec2 direction) {
    // Forgets any captured finger, so after Release only a new press can steer by touch.
    pointer_ = kNone;
    holding_ = true;
    Drag(direction);
}

void Joystick::Release() { Lift(); }

void Joystick::Reflect(Reflector<Joystick>& r) {
    r.field("AxisOptions", &Joystick::AxisOptions, {"Both", "Horizontal", "Vertical"})
        .field("HandleRange", &Joystick::HandleRange)
        .field("background", &Joystick::background)
        .optional()
        .field("handle", &Joystick::handle)
        .optional()
        .field("footstep", &Joystick::footstep)
        .handler("Release", &Joystick::Release);
}

}  // namespace eng
