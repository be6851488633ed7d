/*
 * Keeps which characters are owned and which look is selected. OnStart loads the five saved
 * values, and sahip answers from the loaded ones without touching the save. Loading does not
 * compare the selection with what is owned.
 */
#include "game/progress/slendermankayt.h"

#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

// Characters are numbered from 1 here, while the selected look is stored as 0 to 4, so the two
// numberings must not be mixed.
bool slendermankayt::sahip(int karakter) {
    switch (karakter) {
        case 1:
            return true;
        case 2:
            // Ownership begins at 5: a stored 4 still counts as not owned, just as 0 does.
            return slenderman2satinalim >= 5;
        case 3:
            return slenderman3satinalim >= 5;
        case 4:
            return slenderman4satinalim >= 5;
        case 5:
            return slenderman5satinalim >= 5;
    }
    // A number outside 1 to 5, 0 included, counts as not owned.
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
    r.saved<slenderman2satinalimKaydi>("slenderman2satinalim", "YukleSlendermanSatinAlim2",
                                       "KaydetSlendermanSatinAlim2",
                                       "Character 2 owned when 5 or more.")
        .saved<slenderman3satinalimKaydi>("slenderman3satinalim", "YukleSlendermanSatinAlim3",
                                          "KaydetSlendermanSatinAlim3",
                                          "Character 3 owned when 5 or more.")
        .saved<slenderman4satinalimKaydi>("slenderman4satinalim", "YukleSlendermanSatinAlim4",
                                          "KaydetSlendermanSatinAlim4",
                                          "Character 4 owned when 5 or more.")
        .saved<slenderman5satinalimKaydi>("slenderman5satinalim", "YukleSlendermanSatinAlim5",
                                          "KaydetSlendermanSatinAlim5",
                                          "Character 5 owned when 5 or more.")
        .saved<slenderman_seciliKaydi>("slenderman_secili", "YukleSlendermanSecme",
                                       "KaydetSlendermanSecme",
                                       "Selected creature look, 0-4; 0 is always owned.");
}

}  // namespace game
