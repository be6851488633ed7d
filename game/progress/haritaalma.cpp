#include "game/progress/haritaalma.h"

#include "engine/platform/prefs.h"

namespace game {

void haritaalma::Yukleh1() { h1 = eng::Prefs::GetFloat("h1"); }
void haritaalma::Yukleh2() { h2 = eng::Prefs::GetFloat("h2"); }
void haritaalma::Yukleh3() { h3 = eng::Prefs::GetFloat("h3"); }
void haritaalma::Yukleh4() { h4 = eng::Prefs::GetFloat("h4"); }
void haritaalma::Kaydeth1() { eng::Prefs::SetFloat("h1", h1); }
void haritaalma::Kaydeth2() { eng::Prefs::SetFloat("h2", h2); }
void haritaalma::Kaydeth3() { eng::Prefs::SetFloat("h3", h3); }
void haritaalma::Kaydeth4() { eng::Prefs::SetFloat("h4", h4); }

bool haritaalma::acik(int harita) {
    switch (harita) {
        case 1:
            return h1 > 0;
        case 2:
            return h2 > 0;
        case 3:
            return h3 > 0;
        case 4:
            return h4 > 0;
    }
    return false;
}

void haritaalma::OnStart() {
    Yukleh1();
    Yukleh2();
    Yukleh3();
    Yukleh4();
}

void haritaalma::Reflect(eng::Reflector<haritaalma>& r) {
    r.statics("h1", &h1)
        .statics("h2", &h2)
        .statics("h3", &h3)
        .statics("h4", &h4)
        .handler("Yukleh1", &Yukleh1)
        .handler("Yukleh2", &Yukleh2)
        .handler("Yukleh3", &Yukleh3)
        .handler("Yukleh4", &Yukleh4)
        .handler("Kaydeth1", &Kaydeth1)
        .handler("Kaydeth2", &Kaydeth2)
        .handler("Kaydeth3", &Kaydeth3)
        .handler("Kaydeth4", &Kaydeth4);
}

}  // namespace game
