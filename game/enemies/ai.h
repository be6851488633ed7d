#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class NavAgent;
}

namespace game {
/// A harmless wanderer: roams between random patrol points, follows the player at middle
/// distance and stands still when close. It never catches.
class ai : public eng::Component {
public:
    eng::Ref<eng::NavAgent> doll;
    eng::Ref<eng::Transform> karakter;
    /// Patrol points; at least one.
    std::vector<eng::Ref<eng::Transform>> destinations;
    int32_t randomNumber = 0;
    /// Arrival radius at a patrol point, units.
    float mesafe = 1.0f;
    /// Follow radius, units.
    float mesafe2 = 10.0f;
    /// Stop radius, units; smaller than `mesafe2`.
    float mesafe3 = 3.0f;
    bool baslama = false;
    bool karaktertakip = false;
    bool destination = false;

    void OnStart();
    void OnFrame();

    /// Heads for a random patrol point.
    void Set_Destination();
    /// Follows the player.
    void Set_Destination_Karakter();
    /// Stops where it stands.
    void Set_Destination_Karakter_Dur();

    static void Reflect(eng::Reflector<ai>& r);

private:
    float DistanceTo(const eng::Ref<eng::Transform>& t) const;
};

}  // namespace game
