/*
 * Alternates two ambience objects by showing one and hiding the other, with `which` naming the
 * phase and `timer` counting it down.
 */
#include "game/audio/sesscriptlabirent.h"

#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace game {

void sesscriptlabirent::OnStart() {
    // Sets up the same state as the second branch of Duzenle, so the first switch goes to
    // `arkaplan1`.
    arkaplan2->SetActive(true);
    arkaplan1->SetActive(false);
    timer = 120.0f;
    which = 1;
}

void sesscriptlabirent::OnFrame() {
    timer -= eng::Time::delta();
    if (timer <= 0) Duzenle();
}

// Sets a full new phase length whenever it is called, so a call before the timer runs out cuts the
// current phase short.
void sesscriptlabirent::Duzenle() {
    if (which == 1) {
        arkaplan2->SetActive(false);
        arkaplan1->SetActive(true);
        which = 0;
        timer = 105.0f;
    } else if (which == 0) {
        arkaplan2->SetActive(true);
        arkaplan1->SetActive(false);
        which = 1;
        timer = 120.0f;
    }
}

void sesscriptlabirent::Reflect(eng::Reflector<sesscriptlabirent>& r) {
    r.field("arkaplan1", &sesscriptlabirent::arkaplan1)
        .field("arkaplan2", &sesscriptlabirent::arkaplan2)
        .state("timer", &sesscriptlabirent::timer)
        .state("which", &sesscriptlabirent::which)
        .handler("Duzenle", &sesscriptlabirent::Duzenle);
}

}  // namespace game
