/*
 * Answers which looks are owned from the static flags that `OnStart` fills from the save.
 */
#include "game/progress/slendermankayt.h"

#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

// Takes a character number, one above the selection: selection 3 is character 4. Unknown numbers
// are not owned.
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

void slendermankayt::OnStart() { Saves::LoadAll(); }

void slendermankayt::Reflect(eng::Reflector<slendermankayt>& r) { Saves::Reflect(r); }

}  // namespace game
