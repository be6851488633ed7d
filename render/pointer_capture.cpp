#include "render/pointer_capture.h"

#include "engine/core/camera.h"
#include "engine/core/free_camera.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui.h"

namespace render {

bool PointerCapture::PanelNeedsPointer(eng::Scene& scene) {
    if (eng::Time::scale == 0.0f) return true;
    const eng::Camera* eye = eng::Camera::Main(scene);
    if (!eye) return true;
    if (eye->object().GetComponent<eng::FreeCamera>()) return false;  // the mouse flies it
    // Play is when a drag area (the movement joystick, the look field) is on screen; menus
    // and the finish and death screens have none, and there the mouse must point and click.
    bool dragArea = false;
    for (eng::PointerTarget* t : *scene.ComponentsOfType<eng::PointerTarget>()) {
        const auto* c = dynamic_cast<const eng::Component*>(t);
        if (!t->blocksTaps() && c->enabled && c->object().activeInHierarchy()) dragArea = true;
    }
    if (!dragArea) return true;
    const eng::Rect full = eng::CanvasSpace::Full();
    const float fullArea = full.w * full.h;
    for (eng::Object* o : eng::Ui::DrawOrder(scene)) {
        const auto* img = o->GetComponent<eng::Image>();
        if (!img || !img->enabled || !img->raycastTarget) continue;
        const eng::Rect r = o->GetComponent<eng::RectTransform>()->CanvasRect();
        // Only the part of the rect that is on screen counts.
        const float w = std::min(r.x + r.w, full.x + full.w) - std::max(r.x, full.x);
        const float h = std::min(r.y + r.h, full.y + full.h) - std::max(r.y, full.y);
        if (w > 0 && h > 0 && w * h >= 0.9f * fullArea) return true;
    }
    return false;
}

}  // namespace render
