#include "game/progress/surehesap.h"

#include "engine/core/time.h"
#include "engine/platform/prefs.h"

namespace game {

void surehesap::Yuklekalt() { saniye = eng::Prefs::GetFloat("saniyess"); }
void surehesap::Yuklekalt2() { dakika = eng::Prefs::GetFloat("dakikass"); }
void surehesap::Yuklesaniye2() { saniye2 = eng::Prefs::GetFloat("saniyess2"); }
void surehesap::Yukledakika2() { dakika2 = eng::Prefs::GetFloat("dakikass2"); }
void surehesap::Kaydetkalt() { eng::Prefs::SetFloat("saniyess", saniye); }
void surehesap::Kaydetkalt2() { eng::Prefs::SetFloat("dakikass", dakika); }
void surehesap::Kaydetsaniye2() { eng::Prefs::SetFloat("saniyess2", saniye2); }
void surehesap::Kaydetdakika2() { eng::Prefs::SetFloat("dakikass2", dakika2); }

void surehesap::OnStart() {
    Yuklekalt();
    Yuklekalt2();
    Yuklesaniye2();
    Yukledakika2();
}

void surehesap::OnFrame() {
    if (saniye > 0) {
        saniye -= eng::Time::delta();
        Kaydetkalt();
        Kaydetkalt2();
    }
    if (saniye2 > 0) {
        saniye2 -= eng::Time::delta();
        Kaydetsaniye2();
        Kaydetdakika2();
    }
}

void surehesap::Reflect(eng::Reflector<surehesap>& r) {
    r.statics("saniye", &saniye)
        .statics("dakika", &dakika)
        .statics("saniye2", &saniye2)
        .statics("dakika2", &dakika2)
        .handler("Yuklekalt", &Yuklekalt)
        .handler("Yuklekalt2", &Yuklekalt2)
        .handler("Yuklesaniye2", &Yuklesaniye2)
        .handler("Yukledakika2", &Yukledakika2)
        .handler("Kaydetkalt", &Kaydetkalt)
        .handler("Kaydetkalt2", &Kaydetkalt2)
        .handler("Kaydetsaniye2", &Kaydetsaniye2)
        .handler("Kaydetdakika2", &Kaydetdakika2);
}

}  // namespace game
