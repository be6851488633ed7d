#include "game/progress/coinSistem.h"

#include "engine/platform/prefs.h"

namespace game {

void coinSistem::Yuklecoin() { coin = eng::Prefs::GetFloat("skorcoin"); }
void coinSistem::Yukleilk() { ilk = eng::Prefs::GetFloat("ilk"); }
void coinSistem::Kaydetcoin() { eng::Prefs::SetFloat("skorcoin", coin); }
void coinSistem::Kaydetilk() { eng::Prefs::SetFloat("ilk", ilk); }

void coinSistem::OnStart() {
    Yuklecoin();
    Yukleilk();
    if (ilk <= 0) {
        ilk = 5;
        Kaydetilk();
        coin = 0;
        Kaydetcoin();
    }
}

void coinSistem::Reflect(eng::Reflector<coinSistem>& r) {
    r.statics("coin", &coin)
        .statics("ilk", &ilk)
        .handler("Yuklecoin", &Yuklecoin)
        .handler("Yukleilk", &Yukleilk)
        .handler("Kaydetcoin", &Kaydetcoin)
        .handler("Kaydetilk", &Kaydetilk);
}

}  // namespace game
