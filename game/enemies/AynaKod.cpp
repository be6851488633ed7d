#include "game/enemies/AynaKod.h"

#include "engine/physics/box_collider.h"
#include "engine/scene/reflect.h"
#include "game/audio/SahneSesler.h"

namespace game {
namespace {
constexpr float reach = 5.0f;
}

void AynaKod::OnStart() {
    kackez = 0;
    sesonce = false;
    Doll->SetActive(false);
}

void AynaKod::OnFrame() {
    const eng::Transform& eye = *cameraTransform;
    eng::Physics::Raycast(eye.position(), eye.forward(), reach, HitInfo);
    const eng::Object* hit = HitInfo.object.get();
    // The count limits which looks may begin; a look under way lasts while it lasts, so the
    // second one shows the doll for as long as the first did, not just the frame it counts.
    const bool seen = hit && hit->GetComponent<eng::BoxCollider>() && hit->tag == "ayna" &&
                      (sesonce || kackez <= 1);
    if (seen) {
        if (!sesonce) SesCalistirOnce();
        sesonce = true;
    } else {
        sesonce = false;
    }
    Doll->SetActive(sesonce);
}

void AynaKod::SesCalistirOnce() {
    kackez += 1;
    SahneSesler::instance->Oda1Ses();
}

void AynaKod::Reflect(eng::Reflector<AynaKod>& r) {
    r.field("Doll", &AynaKod::Doll)
        .field("cameraTransform", &AynaKod::cameraTransform)
        .state("sesonce", &AynaKod::sesonce)
        .state("kackez", &AynaKod::kackez)
        .handler("SesCalistirOnce", &AynaKod::SesCalistirOnce);
}

}  // namespace game
