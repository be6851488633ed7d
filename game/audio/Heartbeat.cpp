/*
 * Each frame the distance to the creature becomes a beat rate and a volume, and a countdown
 * decides when the next beat sounds. The distance comes from the named creature or from a search
 * of the scene. `uzak` doubles as the search's answer for nothing in range, which silences the
 * beat.
 */
#include "game/audio/Heartbeat.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"
#include "game/audio/CreatureSounds.h"

namespace game {

float Heartbeat::NearestCreature() const {
    const glm::vec3 me = transform().position();
    if (yaratik) return glm::distance(me, yaratik->position());
    // Without one named, the nearest creature shown whose sounds it hears.
    float best = uzak;
    if (eng::Scene* scene = object().scene())
        for (const CreatureSounds* c : *scene->ComponentsOfType<CreatureSounds>())
            if (c->object().activeInHierarchy())
                best = std::min(best, glm::distance(me, c->transform().position()));
    return best;
}

void Heartbeat::OnFrame() {
    const float d = NearestCreature();
    // The second test keeps the span divided by below above zero. Clearing `sonraki` makes the
    // first beat sound on the very frame the creature comes into range.
    if (d >= uzak || uzak <= yakin) {
        nabiz = 0;
        sonraki = 0;
        return;
    }
    const float near = std::clamp((uzak - d) / (uzak - yakin), 0.0f, 1.0f);
    // With the defaults, 14 m gives `near` 0.5: 110 beats a minute, about 0.55 s apart, at volume
    // 0.7.
    nabiz = yavas + (hizli - yavas) * near;
    // A heart that speeds up does not wait out the slower beat it was on.
    sonraki = std::min(sonraki, 60.0f / std::max(nabiz, 1.0f)) - eng::Time::delta();
    if (sonraki > 0) return;
    kaynak->PlayOneShot(atis, 0.4f + 0.6f * near);
    sonraki = 60.0f / std::max(nabiz, 1.0f);
}

void Heartbeat::Reflect(eng::Reflector<Heartbeat>& r) {
    r.field("kaynak", &Heartbeat::kaynak)
        .field("atis", &Heartbeat::atis)
        .field("uzak", &Heartbeat::uzak)
        .field("yakin", &Heartbeat::yakin)
        .field("yavas", &Heartbeat::yavas)
        .field("hizli", &Heartbeat::hizli)
        .field("yaratik", &Heartbeat::yaratik)
        .optional()
        .state("nabiz", &Heartbeat::nabiz)
        .state("sonraki", &Heartbeat::sonraki);
}

}  // namespace game
