#include "game/player/FenerTik.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/reflect.h"
#include "game/player/FenerSc.h"

namespace game {
void FenerTik::OnTap() {
    FenerSc::bateri += 1;
    // The battery goes at once; its sound is the player's to play.
    if (ses) ses->PlayOneShot(alma);
    eng::Destroy(object());
}

void FenerTik::Reflect(eng::Reflector<FenerTik>& r) {
    r.field("ses", &FenerTik::ses).optional().field("alma", &FenerTik::alma);
}

}  // namespace game
