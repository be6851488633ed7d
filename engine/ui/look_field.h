#pragma once
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect.h"

namespace eng {

/// The look field: a drag area (its object's RectTransform) that reports how far the
/// finger that pressed it moved since the previous frame. It follows that finger only
/// (the mouse pointer where there is no touch) and does not block taps. A gamepad's right
/// stick drags it too.
class LookField : public Component, public PointerTarget {
public:
    /// Pixels a second the right stick drags at full deflection: a half turn a second at the
    /// scene's usual 0.3° a pixel.
    static constexpr float kPadLookSpeed = 600.0f;

    // A drag area: it reads its finger from the input module itself, so the UI routing
    // only learns here that a press on it must not be taken from the world.
    void PointerDown(glm::vec2) override {}
    void PointerUp(glm::vec2, bool) override {}
    bool blocksTaps() const override { return false; }

    /// This frame's drag in screen pixels, x right +, y up +; (0, 0) when not pressed.
    glm::vec2 TouchDist{0.0f};
    bool Pressed = false;

    /// Adds a drag (pixels, x right +, y up +) to the next frame's report: the captured
    /// desktop mouse, the play-script runner.
    void InjectDrag(glm::vec2 pixels) { injected_ += pixels; }

    /// Shown and enabled: hidden objects get no frames, so a hidden field would keep
    /// reporting its last drag.
    bool live() const { return enabled && object().activeInHierarchy(); }
    /// While hidden or disabled: reports (0, 0) and lets go of its finger, so only a new
    /// press turns the view once it is shown again.
    void ReleaseIfHidden() {
        if (live()) return;
        TouchDist = injected_ = glm::vec2(0.0f);
        Pressed = false;
    }

    void OnFrame();

    static void Reflect(Reflector<LookField>& r);

private:
    int pointer_ = 0;
    glm::vec2 previous_{0.0f};
    glm::vec2 injected_{0.0f};
};

}  // namespace eng
