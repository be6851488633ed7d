#include "game/audio/Footsteps.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_table.h"
#include "engine/core/time.h"
#include "engine/physics/body.h"
#include "engine/physics/physics.h"
#include "engine/scene/reflect.h"
#include "engine/scene/visual.h"

namespace game {

void Footsteps::OnFrame() {
    if (!karakter || !kaynak) return;
    const glm::vec3 v = karakter->velocity;
    const float speed = glm::length(glm::vec2(v.x, v.z));
    if (speed < yavas || adim <= 0.0f) {
        aralik = 0;
        sonraki = 0;  // the first step lands as soon as the player sets off again
        return;
    }
    aralik = adim / speed;
    // The step setting off has just sounded: the floor's steps follow a stride later.
    if (kaynak->isPlaying() && kaynak->startedAt() != setOff_) {
        setOff_ = kaynak->startedAt();
        sonraki = aralik;
    }
    // A player who speeds up does not wait out the slower step.
    sonraki = std::min(sonraki, aralik) - eng::Time::delta();
    if (sonraki > 0) return;
    zemin = FloorMaterial();
    sonAdim = ClipFor(zemin);
    kaynak->PlayOneShot(sonAdim);
    sonraki = aralik;
}

std::string Footsteps::ClipFor(const std::string& material) const {
    if (!material.empty()) {
        std::string clip = "footstep_" + material;
        if (eng::ClipTable::Content().Find(clip)) return clip;
    }
    return varsayilan.name;
}

std::string Footsteps::FloorMaterial() const {
    // Down from the hips, so the ray starts above the floor however the capsule sits on it.
    const glm::vec3 from = karakter->transform().position() + glm::vec3(0, 0.9f, 0);
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(from, {0, -1, 0}, 2.5f, hit, false) || !hit.object) return "";
    const auto* look = hit.object->GetComponent<eng::Visual>();
    return look ? look->material : "";
}

void Footsteps::Reflect(eng::Reflector<Footsteps>& r) {
    r.field("kaynak", &Footsteps::kaynak)
        .field("karakter", &Footsteps::karakter)
        .field("varsayilan", &Footsteps::varsayilan)
        .field("adim", &Footsteps::adim)
        .above(0)
        .unit("m")
        .field("yavas", &Footsteps::yavas)
        .unit("m/s")
        .state("zemin", &Footsteps::zemin)
        .state("sonAdim", &Footsteps::sonAdim)
        .state("aralik", &Footsteps::aralik)
        .state("sonraki", &Footsteps::sonraki);
}

}  // namespace game
