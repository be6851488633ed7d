#include "game/audio/CreatureSounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace game {

void CreatureSounds::OnStart() { last_ = transform().position(); }

void CreatureSounds::OnFrame() {
    // The navigation agent moves the creature; its steps follow what it really walked.
    const glm::vec3 now = transform().position();
    const float moved = glm::length(glm::vec2(now.x - last_.x, now.z - last_.z));
    last_ = now;
    const float dt = eng::Time::delta();
    hiz = dt > 0 ? moved / dt : 0.0f;
    // A jump across the level (a teleport, a scripted placement) is no walk.
    if (moved > 3.0f) return;
    yol += moved;
    if (yol < adim || adim <= 0.0f) return;
    yol = 0;
    if (kaynak) kaynak->PlayOneShot(adimSesi);
}

void CreatureSounds::Reflect(eng::Reflector<CreatureSounds>& r) {
    r.field("kaynak", &CreatureSounds::kaynak)
        .field("adimSesi", &CreatureSounds::adimSesi)
        .field("adim", &CreatureSounds::adim)
        .above(0)
        .unit("m")
        .state("hiz", &CreatureSounds::hiz)
        .state("yol", &CreatureSounds::yol);
}

}  // namespace game
