#pragma once
#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
}  // namespace eng

namespace game {

/// What one one-way door differs in: the clip its animation plays when it opens.
struct OneWayDoorRow {
    std::string clip;
};

/// A door that opens once on a tap, with its sound, and never closes again. `kapikodu`,
/// `kapi2`…`kapi10` and `ma2kapi1`…`ma2kapi8` are this door under their own names.
class OneWayDoor : public eng::Component, public eng::FamilyMember<OneWayDoorRow> {
public:
    /// The door's own source, fetched at start.
    eng::Ref<eng::AudioSource> kapises;
    eng::ClipName levo;
    /// 0 closed, 1 opened.
    int32_t tiklama = 0;

    void OnStart();
    void OnTap();

    static void Reflect(eng::Reflector<OneWayDoor>& r, OneWayDoorRow& row);
    /// Every member's name with its row, in the order they register.
    static void RegisterAll();
};

}  // namespace game
