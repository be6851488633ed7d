#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Collider;
}  // namespace eng

namespace game {

/// What a teleport differs in: `portaltrigger` also brings out three objects hidden at start.
struct portaltriggerRow {
    bool showsObjects = true;
};

/// An invisible volume that, the first time the player walks in, moves the player elsewhere,
/// rearranges the scenery and plays room one's curse; then it is gone. `portaltrigger` and
/// `portaltrigger2`.
class portaltrigger : public eng::Component, public eng::FamilyMember<portaltriggerRow> {
public:
    /// Hidden when the teleport fires.
    std::vector<eng::Ref<eng::Object>> kaybolcaklar;
    /// `acilacak`, `acilacak2`, `acilacak3`: hidden at start, shown when it fires.
    std::vector<eng::Ref<eng::Object>> acilacaklar;
    /// Where the player lands (its position only).
    eng::Ref<eng::Transform> isinlancakyer;
    /// The player.
    eng::Ref<eng::Transform> karakter;

    void OnStart();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<portaltrigger>& r, portaltriggerRow& row);
};

}  // namespace game
