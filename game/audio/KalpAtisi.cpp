/*
 * Turns the distance to a creature into a pulse rate and a volume, and plays a beat whenever the
 * countdown `sonraki` runs out. The distance is measured again each frame, so the rate follows the
 * creature as it moves.
 */
#include "game/audio/KalpAtisi.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"
#include "game/audio/YaratikSesleri.h"

namespace game {

float KalpAtisi::NearestCreature() const {
    const glm::vec3 me = transform().position();
    if (yaratik) return glm::distance(me, yaratik->position());
    // Without one named, the nearest creature shown whose sounds it hears.
    float best = uzak;
    if (eng::Scene* scene = object().scene())
        for (const YaratikSesleri* c : *scene->ComponentsOfType<YaratikSesleri>())
            if (c->object().activeInHierarchy())
                best = std::min(best, glm::distance(me, c->transform().position()));
    // Still `uzak` when no creature is nearer, which OnFrame takes as silence.
    return best;
}

void KalpAtisi::OnFrame() {
    const float d = NearestCreature();
    // The second test keeps the division below from a zero or negative span. With `sonraki`
    // cleared, the first beat sounds at once when a creature comes within range.
    if (d >= uzak || uzak <= yakin) {
        nabiz = 0;
        sonraki = 0;
        return;
    }
    // With the default fields, 14 m gives 11 / 22 = 0.5: 110 beats a minute, about 0.55 s apart,
    // at volume 0.7.
    const float near = std::clamp((uzak - d) / (uzak - yakin), 0.0f, 1.0f);
    nabiz = yavas + (hizli - yavas) * near;
    // A heart that speeds up does not wait out the slower beat it was on.
    sonraki = std::min(sonraki, 60.0f / std::max(nabiz, 1.0f)) - eng::Time::delta();
    if (sonraki > 0) return;
    kaynak->PlayOneShot(atis, 0.4f + 0.6f * near);
    sonraki = 60.0f / std::max(nabiz, 1.0f);
}

void KalpAtisi::Reflect(eng::Reflector<KalpAtisi>& r) {
    r.field("kaynak", &KalpAtisi::kaynak)
        .field("atis", &KalpAtisi::atis)
        .field("uzak", &KalpAtisi::uzak)
        .field("yakin", &KalpAtisi::yakin)
        .field("yavas", &KalpAtisi::yavas)
        .field("hizli", &KalpAtisi::hizli)
        .field("yaratik", &KalpAtisi::yaratik)
        .optional()
        .state("nabiz", &KalpAtisi::nabiz)
        .state("sonraki", &KalpAtisi::sonraki);
}

}  // namespace game
