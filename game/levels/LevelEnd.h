#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace game {

/// The ending a level run has put on screen. The exit door, the creature's catch and hunger
/// end a run from different components; the first of them wins, so a player standing on the
/// finish screen is not caught, and a caught player's exit door does nothing.
class LevelEnd {
public:
    enum class Ending : uint8_t { None, Finish, Death };

    /// Claims `ending` for the running scene on behalf of `by`; false when the other ending
    /// was claimed first. Claiming the one already claimed succeeds again.
    static bool Claim(Ending ending, eng::Object& by);
    /// The ending claimed in the running scene; None once that scene is gone.
    static Ending Claimed();

private:
    // Held through the claimer, so a claim goes with the scene it was made in.
    inline static eng::Ref<eng::Object> claimer_;
    inline static Ending ending_ = Ending::None;
};

/// The way every level end goes back to the menu: when `taken` (the controller's one-award
/// guard let it through), `award` goes into the wallet and is saved at once, `overlay` is shown
/// when there is one, and "menu" loads 1.5 s later.
eng::Sequence PayAndReturnToMenu(bool taken, float award, eng::Ref<eng::Object> overlay);

}  // namespace game
