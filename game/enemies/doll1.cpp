/*
 * Shows a doll and later takes it away again, as the player walks through two linked volumes;
 * `kapama` decides which half an instance plays.
 */
#include "game/enemies/doll1.h"

#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "game/audio/SahneSesler.h"

namespace game {

// The removing volume waits hidden until the doll has been revealed.
void doll1::OnStart() {
    // Past this line runs the revealing volume alone, so `trigger2` may stay unassigned on the
    // removing one.
    if (kapama) return;
    doll->SetActive(false);
    trigger2->SetActive(false);
}

void doll1::OnTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "karakter") return;
    if (kapama) {
        SahneSesler::instance->Oda1Ses();
        doll->SetActive(false);
    } else {
        doll->SetActive(true);
        trigger2->SetActive(true);
    }
    eng::Destroy(object());
}

void doll1::Reflect(eng::Reflector<doll1>& r) {
    r.field("doll", &doll1::doll)
        .field("trigger2", &doll1::trigger2)
        .optional()
        .field("kapama", &doll1::kapama);
}

}  // namespace game
