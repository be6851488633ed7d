#include "game/levels/LevelEnd.h"

namespace game {

bool LevelEnd::Claim(Ending ending, eng::Object& by) {
    const Ending claimed = Claimed();
    if (claimed != Ending::None) return claimed == ending;
    claimer_ = &by;
    ending_ = ending;
    return true;
}

LevelEnd::Ending LevelEnd::Claimed() { return claimer_ ? ending_ : Ending::None; }

}  // namespace game
