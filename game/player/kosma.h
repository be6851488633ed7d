#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/image.h"

namespace game {

/// What the sprint components differ in: the forward speeds they give the player.
struct SprintRow {
    /// m/s during the burst.
    float sprintSpeed = 8.0f;
    /// m/s once the burst is over; the player keeps it from the first sprint on.
    float afterSpeed = 5.0f;
};

/// The sprint: a press gives the player's controller a burst of forward speed for 3.5 s, then
/// a walking speed, and refuses further presses for 40 s while the button's image drains.
/// Shared by the sprint components (`kosma`, `kosma2`) and the HUD buttons (`UIButtons`).
class Sprint {
public:
    /// The player object carrying the first-person controller.
    eng::Ref<eng::Object> karakter;
    /// Cooldown left, seconds; 0 or less: ready.
    float kosmasure = 0.0f;
    /// The sprint button's image: full just after a press, empty when ready again.
    eng::Ref<eng::Image> kosmaimg;

    /// Seconds of fast speed after a press.
    static constexpr float burst = 3.5f;
    /// Seconds from a press to the next one.
    static constexpr float cooldown = 40.0f;

    /// The sprint button, for `owner`, whose sequence ends the burst.
    void Press(eng::Component& owner, const SprintRow& row);
    /// Ends the burst 3.5 s after a press.
    eng::Sequence KosmaKapat(SprintRow row);
    /// Runs the cooldown down by this frame's time.
    void Countdown();

    /// Declares the sprint's fields on T (a component deriving from Sprint). `optional`: the
    /// component also serves other buttons, so a scene without a sprint leaves them empty.
    template <class T>
    static void ReflectFields(eng::Reflector<T>& r, bool optional) {
        r.field("karakter", static_cast<eng::Ref<eng::Object> T::*>(&Sprint::karakter));
        if (optional) r.optional();
        r.state("kosmasure", static_cast<float T::*>(&Sprint::kosmasure));
        r.field("kosmaimg", static_cast<eng::Ref<eng::Image> T::*>(&Sprint::kosmaimg));
        if (optional) r.optional();
    }

private:
    void SetForwardSpeed(float speed);
};

/// A sprint button's component; `kosma` and `kosma2` differ only in their speeds.
class kosma : public eng::Component, public eng::FamilyMember<SprintRow>, public Sprint {
public:
    void OnStart();
    void OnFrame();
    void KosmaTikla();

    static void Reflect(eng::Reflector<kosma>& r, SprintRow& row);

    /// The speeds of each sprint: `kosma`, `kosma2`, and the HUD buttons' own.
    static SprintRow Row1() { return {8.0f, 5.0f}; }
    static SprintRow Row2() { return {6.0f, 3.5f}; }
    static SprintRow ButtonsRow() { return {5.0f, 2.5f}; }
};

}  // namespace game
