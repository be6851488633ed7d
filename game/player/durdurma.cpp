#include "game/player/durdurma.h"

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/reflect.h"
#include "game/interactables/Objects.h"
#include "game/levels/LevelEnd.h"

namespace game {
void durdurma::OnStart() {
    // Whatever the scene before left, a level starts running.
    eng::Time::scale = 1.0f;
    d1->SetActive(true);
    d2->SetActive(false);
    l->SetActive(false);
    loadingekran->SetActive(false);
}

void durdurma::OnFrame() {
    // On the way out the level is under the loading overlay: a pause now would stop the exit
    // wait behind it.
    if (loadingekran->activeSelf()) return;
    // Once the level is won or lost its finish or death screen, and the wait before it, are
    // the player's: a pause now would freeze that wait with the pause menu over it.
    if (LevelEnd::Claimed() != LevelEnd::Ending::None) return;
    const bool paused = l->activeSelf();
    const bool back = eng::Input::GetKeyDown(eng::Key::Escape);
    if (!paused && (back || eng::Input::GetKeyDown(eng::Key::Enter)) && CloseTopPanel()) return;
    if (back || eng::Input::GetKeyDown(eng::Key::Pause)) {
        if (paused)
            devam();
        else if (eng::Time::scale != 0.0f)  // another panel holds the game: not over it
            Tik1();
    } else if (eng::Input::focusLost() && !paused) {
        Tik1();
    }
}

bool durdurma::CloseTopPanel() {
    for (Objects* o : *object().scene()->ComponentsOfType<Objects>()) {
        if (!o->enabled || !o->object().activeInHierarchy() || !o->gorevlerobject) continue;
        if (!o->gorevlerobject->activeInHierarchy()) continue;
        o->GorevlerClose();
        return true;
    }
    return false;
}

void durdurma::Tik1() {
    d1->SetActive(false);
    d2->SetActive(true);
    eng::Time::scale = 0.0f;
    l->SetActive(true);
}

void durdurma::devam() {
    d1->SetActive(true);
    d2->SetActive(false);
    eng::Time::scale = 1.0f;
    l->SetActive(false);
}

void durdurma::cikis() {
    eng::Time::scale = 1.0f;
    StartSequence(cikma());
    loadingekran->SetActive(true);
}

eng::Sequence durdurma::cikma() {
    // Game time: the scale is back at 1, and the level runs on under the overlay.
    co_await eng::Wait(2.0f);
    eng::Scenes::Load("menu");
}

void durdurma::Reflect(eng::Reflector<durdurma>& r) {
    r.field("l", &durdurma::l)
        .field("d1", &durdurma::d1)
        .field("d2", &durdurma::d2)
        .field("loadingekran", &durdurma::loadingekran)
        .handler("Tik1", &durdurma::Tik1)
        .handler("devam", &durdurma::devam)
        .handler("cikis", &durdurma::cikis);
}

void baslangic::OnStart() {
    baslangicyazi->SetActive(true);
    StartSequence(Kapama());
}

eng::Sequence baslangic::Kapama() {
    co_await eng::Wait(4.0f);
    baslangicyazi->SetActive(false);
}

void baslangic::Reflect(eng::Reflector<baslangic>& r) {
    r.field("baslangicyazi", &baslangic::baslangicyazi);
}

}  // namespace game
