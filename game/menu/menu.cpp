#include "game/menu/menu.h"

#include "engine/platform/prefs.h"

namespace game {

void menu::Yukledilsecme() { ilkgiris = eng::Prefs::GetInt("ilkgiriss"); }
void menu::Kaydetdilsecme() { eng::Prefs::SetInt("ilkgiriss", ilkgiris); }

void menu::Reflect(eng::Reflector<menu>& r) {
    r.statics("ilkgiris", &ilkgiris)
        .handler("Yukledilsecme", &Yukledilsecme)
        .handler("Kaydetdilsecme", &Kaydetdilsecme);
}

}  // namespace game
