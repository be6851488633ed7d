/*
 * Fires when an object tagged "karakter" enters: scenery is hidden, the player is moved, the row's
 * extra objects are shown, a sound is started and the trigger's own object is destroyed.
 * `showsObjects` governs the extra objects throughout, from hiding them at start to reflecting
 * their fields.
 */
#include "game/interactables/portaltrigger.h"

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "game/audio/SahneSesler.h"
#include "game/player/FirstPersonController.h"

namespace game {
namespace {
// Places without sweeping: the player must not be dragged through the walls in between.
void Warp(eng::Transform& who, const glm::vec3& to) {
    eng::Object& o = who.object();
    // The controller is tried first, then a physics body; the transform is set directly only when
    // the object has neither.
    if (auto* controller = o.GetComponent<FirstPersonController>())
        controller->Teleport(to);
    else if (auto* body = o.GetComponent<eng::Body>())
        body->Teleport(to);
    else
        who.SetPosition(to);
}
}  // namespace

void portaltrigger::OnStart() {
    if (!row().showsObjects) return;
    for (auto& o : acilacaklar) o->SetActive(false);
}

void portaltrigger::OnTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "karakter") return;
    for (auto& o : kaybolcaklar) o->SetActive(false);
    // Moves the object set in `karakter`, not the one that entered; the tag only decides whether
    // to fire.
    Warp(*karakter, isinlancakyer->position());
    if (row().showsObjects)
        for (auto& o : acilacaklar) o->SetActive(true);
    SahneSesler::instance->Oda1Ses();
    eng::Destroy(object());
}

void portaltrigger::Reflect(eng::Reflector<portaltrigger>& r, portaltriggerRow& row) {
    r.field("kaybolcaklar", &portaltrigger::kaybolcaklar);
    // Three separately named fields fill slots 0 to 2 of one list, so the loops above can treat
    // them alike.
    if (row.showsObjects)
        r.element("acilacak", &portaltrigger::acilacaklar, 0)
            .element("acilacak2", &portaltrigger::acilacaklar, 1)
            .element("acilacak3", &portaltrigger::acilacaklar, 2);
    r.field("isinlancakyer", &portaltrigger::isinlancakyer)
        .field("karakter", &portaltrigger::karakter);
}

}  // namespace game
