#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect.h"

namespace eng {

/// The fixed on-screen movement joystick: a drag area (its object's RectTransform) that
/// turns the finger's offset from the centre of `background` into a direction inside the
/// unit disc. It does not block taps. `footstep` is shown exactly while it is dragged. A
/// gamepad's left stick steers it while no finger holds it.
class Joystick : public Component, public PointerTarget {
public:
    // A drag area: it reads its finger from the input module itself, so the UI routing
    // only learns here that a press on it must not be taken from the world.
    void PointerDown(glm::vec2) override {}
    void PointerUp(glm::vec2, bool) override {}
    bool blocksTaps() const override { return false; }

    /// "Both", "Horizontal" (y kept 0) or "Vertical" (x kept 0).
    std::string AxisOptions = "Both";
    /// How far the handle follows the finger, in background half-widths.
    float HandleRange = 1.0f;
    /// The ring whose half width is full deflection; the drag area itself when not set.
    Ref<RectTransform> background;
    /// The knob, moved by its offset; may be unset.
    Ref<RectTransform> handle;
    Ref<Object> footstep;

    /// x right +, y up +; length at most 1. (0, 0) while the stick is hidden or disabled.
    glm::vec2 Direction() const { return live() ? direction_ : glm::vec2(0.0f); }
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool dragging() const { return pointer_ != kNone || holding_; }
    /// Shown and enabled: hidden objects get no frames, so a hidden stick cannot see its
    /// finger lift and must not go on steering.
    bool live() const { return enabled && object().activeInHierarchy(); }
    /// While hidden or disabled: lets go of the finger (or the held keys), as a lift does,
    /// so the stick comes back centred and only a new press steers it again.
    void ReleaseIfHidden() {
        if (!live() && (dragging() || direction_ != glm::vec2(0.0f))) Lift();
    }

    /// Holds the stick at `direction` until `Release` (the play-script runner, key WASD).
    void Hold(glm::vec2 direction);
    /// Lets go, as a lifted finger does.
    void Release();

    void OnStart();
    void OnFrame();

    static void Reflect(Reflector<Joystick>& r);

private:
    static constexpr int kNone = -1000;
    void Drag(glm::vec2 direction);
    void Lift();
    Rect Ring() const;

    glm::vec2 direction_{0.0f};
    int pointer_ = kNone;
    bool holding_ = false;
    bool padSteering_ = false;
    glm::vec2 centre_{0.0f};  // screen pixels
};

}  // namespace eng
