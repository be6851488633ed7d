#include "game/progress/slendermankayt.h"

#include "engine/platform/prefs.h"

namespace game {

void slendermankayt::YukleSlendermanSatinAlim2() {
    slenderman2satinalim = eng::Prefs::GetFloat("slenderman2satinalim");
}
void slendermankayt::YukleSlendermanSatinAlim3() {
    slenderman3satinalim = eng::Prefs::GetFloat("slenderman3satinalim");
}
void slendermankayt::YukleSlendermanSatinAlim4() {
    slenderman4satinalim = eng::Prefs::GetFloat("slenderman4satinalim");
}
void slendermankayt::YukleSlendermanSatinAlim5() {
    slenderman5satinalim = eng::Prefs::GetFloat("slenderman5satinalim");
}
void slendermankayt::YukleSlendermanSecme() {
    slenderman_secili = eng::Prefs::GetFloat("slenderman_secili");
}
void slendermankayt::KaydetSlendermanSatinAlim2() {
    eng::Prefs::SetFloat("slenderman2satinalim", slenderman2satinalim);
}
void slendermankayt::KaydetSlendermanSatinAlim3() {
    eng::Prefs::SetFloat("slenderman3satinalim", slenderman3satinalim);
}
void slendermankayt::KaydetSlendermanSatinAlim4() {
    eng::Prefs::SetFloat("slenderman4satinalim", slenderman4satinalim);
}
void slendermankayt::KaydetSlendermanSatinAlim5() {
    eng::Prefs::SetFloat("slenderman5satinalim", slenderman5satinalim);
}
void slendermankayt::KaydetSlendermanSecme() {
    eng::Prefs::SetFloat("slenderman_secili", slenderman_secili);
}

bool slendermankayt::sahip(int karakter) {
    switch (karakter) {
        case 1:
            return true;
        case 2:
            return slenderman2satinalim >= 5;
        case 3:
            return slenderman3satinalim >= 5;
        case 4:
            return slenderman4satinalim >= 5;
        case 5:
            return slenderman5satinalim >= 5;
    }
    return false;
}

void slendermankayt::OnStart() {
    YukleSlendermanSatinAlim2();
    YukleSlendermanSatinAlim3();
    YukleSlendermanSatinAlim4();
    YukleSlendermanSatinAlim5();
    YukleSlendermanSecme();
}

void slendermankayt::Reflect(eng::Reflector<slendermankayt>& r) {
    r.statics("slenderman2satinalim", &slenderman2satinalim)
        .statics("slenderman3satinalim", &slenderman3satinalim)
        .statics("slenderman4satinalim", &slenderman4satinalim)
        .statics("slenderman5satinalim", &slenderman5satinalim)
        .statics("slenderman_secili", &slenderman_secili)
        .handler("YukleSlendermanSatinAlim2", &YukleSlendermanSatinAlim2)
        .handler("YukleSlendermanSatinAlim3", &YukleSlendermanSatinAlim3)
        .handler("YukleSlendermanSatinAlim4", &YukleSlendermanSatinAlim4)
        .handler("YukleSlendermanSatinAlim5", &YukleSlendermanSatinAlim5)
        .handler("YukleSlendermanSecme", &YukleSlendermanSecme)
        .handler("KaydetSlendermanSatinAlim2", &KaydetSlendermanSatinAlim2)
        .handler("KaydetSlendermanSatinAlim3", &KaydetSlendermanSatinAlim3)
        .handler("KaydetSlendermanSatinAlim4", &KaydetSlendermanSatinAlim4)
        .handler("KaydetSlendermanSatinAlim5", &KaydetSlendermanSatinAlim5)
        .handler("KaydetSlendermanSecme", &KaydetSlendermanSecme);
}

}  // namespace game
