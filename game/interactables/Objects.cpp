#include "game/interactables/Objects.h"

#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace game {

void Objects::OnStart() { gorevlerobject->SetActive(true); }

// The time scale is shared with the pause menu: closing either panel resumes the game.
void Objects::GorevlerAc() {
    eng::Time::scale = 0;
    gorevlerobject->SetActive(true);
}

void Objects::GorevlerClose() {
    eng::Time::scale = 1;
    gorevlerobject->SetActive(false);
}

void Objects::Reflect(eng::Reflector<Objects>& r) {
    r.field("gorevlerobject", &Objects::gorevlerobject)
        .handler("GorevlerAc", &Objects::GorevlerAc)
        .handler("GorevlerClose", &Objects::GorevlerClose);
}

}  // namespace game
