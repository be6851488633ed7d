#include "game/enemies/LabirentJumpscares.h"

#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"

namespace game {
namespace {
// A list the scene left short reads as an empty reference, which says so in the log.
eng::Ref<eng::Object> Part(const std::vector<eng::Ref<eng::Object>>& list, size_t i) {
    return i < list.size() ? list[i] : eng::Ref<eng::Object>{};
}
}  // namespace

void LabirentJumpscares::OnStart() {
    Part(jumpscare, 0)->SetActive(false);
    Part(jumpscare2, 0)->SetActive(false);
}

void LabirentJumpscares::OnTriggerEnter(eng::Collider& other) {
    eng::Object& volume = other.object();
    if (volume.tag == "jumpscare1")
        Scare(jumpscare, volume);
    else if (volume.tag == "jumpscare2")
        Scare(jumpscare2, volume);
}

// The camera is turned once, on this frame; the player's look takes over at once.
void LabirentJumpscares::Scare(const std::vector<eng::Ref<eng::Object>>& scare,
                               eng::Object& volume) {
    eng::Ref<eng::Object> figure = Part(scare, 0);
    figure->SetActive(true);
    kamera->LookAt(Part(scare, 1)->transform.position());
    eng::Destroy(volume);
    if (figure) eng::Destroy(*figure, 1.2f);
}

void LabirentJumpscares::Reflect(eng::Reflector<LabirentJumpscares>& r) {
    r.field("kamera", &LabirentJumpscares::kamera)
        .field("jumpscare", &LabirentJumpscares::jumpscare)
        .field("jumpscare2", &LabirentJumpscares::jumpscare2);
}

}  // namespace game
