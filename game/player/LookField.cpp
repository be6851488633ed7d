/*
 * Turns the movement of one pointer that began inside this object's rectangle into a per-frame
 * drag, added to the injected movement. OnFrame first waits for a press, then follows that pointer
 * by id until it ends or disappears.
 */
#include "game/player/LookField.h"

#include "engine/input/input.h"

namespace game {

void LookField::OnFrame() {
    TouchDist = injected_;
    injected_ = glm::vec2(0.0f);
    if (!Pressed) {
        auto* area = object().GetComponent<eng::RectTransform>();
        if (!area) return;
        for (const eng::Pointer& p : eng::Input::pointers())
            if (p.phase == eng::PointerPhase::Began && !p.taken &&
                area->ContainsCanvasPoint(eng::CanvasSpace::ScreenToCanvas(p.position))) {
                Pressed = true;
                pointer_ = p.id;
                previous_ = p.position;
                break;
            }
        return;
    }
    const eng::Pointer* p = eng::Input::FindPointer(pointer_);
    if (!p) {
        Pressed = false;
        return;
    }
    const glm::vec2 d = p->position - previous_;
    previous_ = p->position;
    // Screen y runs downwards, so it is flipped: moving from y 300 to 290 gives +10, a drag up.
    TouchDist += glm::vec2(d.x, -d.y);
    if (p->phase == eng::PointerPhase::Ended) Pressed = false;
}

void LookField::Reflect(eng::Reflector<LookField>& r) {
    r.state("TouchDist", &LookField::TouchDist).state("Pressed", &LookField::Pressed);
}

}  // namespace game
