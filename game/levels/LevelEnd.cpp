/*
 * Keeps the first ending claimed in a run, and pays an award before returning to the menu. The
 * claim counts only while its claimer still exists, so a stale `ending_` needs no reset.
 */
#include "game/levels/LevelEnd.h"

#include "engine/core/app.h"
#include "game/progress/coinSistem.h"

namespace game {

bool LevelEnd::Claim(Ending ending, eng::Object& by) {
    const Ending claimed = Claimed();
    if (claimed != Ending::None) return claimed == ending;
    claimer_ = &by;
    ending_ = ending;
    return true;
}

LevelEnd::Ending LevelEnd::Claimed() { return claimer_ ? ending_ : Ending::None; }

eng::Sequence PayAndReturnToMenu(bool taken, float award, eng::Ref<eng::Object> overlay) {
    if (!taken) co_return;
    coinSistem::coin += award;
    // Saved before the wait, so quitting during the 1.5 s does not lose the award.
    coinSistem::Kaydetcoin();
    if (overlay) overlay->SetActive(true);
    co_await eng::Wait(1.5f);
    eng::Scenes::Load("menu");
}

}  // namespace game
