#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Animator;
class NavAgent;
}  // namespace eng

namespace game {
/// The hunting creature: waits a second, patrols between its points, chases the player inside
/// `mesafe2` and catches at 3 units, which freezes the player and opens the death screen 7 s
/// later. Only the animator of the chosen look is driven.
class takipsl3 : public eng::Component {
public:
    eng::Ref<eng::Object> uyari;
    eng::Ref<eng::Object> kontroller;
    eng::Ref<eng::Object> olmeui;
    eng::Ref<eng::Transform> karakterkafa;
    eng::Ref<eng::Transform> Kamera;
    eng::Ref<eng::Object> sesobj;
    eng::Ref<eng::Object> sesobj2;
    /// One per look, in character order.
    std::vector<eng::Ref<eng::Animator>> slenderanimators;
    /// Re-target timer, seconds.
    float timer = 24.0f;
    /// Re-target period, seconds.
    int32_t newtarget = 25;
    /// The creature's own agent, fetched at start.
    eng::Ref<eng::NavAgent> nav;
    eng::Ref<eng::Transform> Target;
    eng::Ref<eng::Transform> Target2;
    eng::Ref<eng::Transform> Target3;
    eng::Ref<eng::Transform> Target4;
    /// Optional; points 5 and 6 are drawn only when both are assigned.
    eng::Ref<eng::Transform> Target5;
    eng::Ref<eng::Transform> Target6;
    /// Current patrol point, 1 to 6.
    float s = 1.0f;
    /// The player; it carries the player's physics body.
    eng::Ref<eng::Transform> Targetkarakter;
    /// Detection radius, units.
    float mesafe2 = 15.0f;
    /// 1 while a chase is on.
    int32_t yaklasti = 0;
    eng::Ref<eng::Object> rateui;

    /// Catch distance, units: a chase needs more, a catch this or less.
    static constexpr float catchDistance = 3.0f;
    /// A patrol point closer than this counts as reached.
    static constexpr float arrivalRadius = 0.1f;

    void OnLoad();
    void OnStart();
    void OnFrame();

    /// The catch sequence.
    eng::Sequence Olme();
    /// The walk-animation sequence.
    eng::Sequence Yurume();
    /// Sends the creature to patrol point `s`.
    void newTransform();
    /// The rating prompt shown over the death screen: answering keeps the death screen up.
    void YesTiklama();
    void NoTiklama();

    static void Reflect(eng::Reflector<takipsl3>& r);

private:
    /// The animator of the chosen look.
    eng::Animator& Look() const;
    /// Sets one of the look's animator parameters and the pose the renderer draws with it.
    static void SetLook(eng::Animator& look, const char* parameter, bool on);
    float DistanceToPlayer() const;
    /// Target to Target6, in point order.
    std::array<const eng::Ref<eng::Transform>*, 6> PatrolPoints() const;
};

}  // namespace game
