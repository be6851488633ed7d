/*
 * Bumps a saved counter at each start and, on two of its values, hands this component's own client
 * and ticket fields to the shared review sequence.
 */
#include "game/menu/appreview2.h"

#include "engine/platform/prefs.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect.h"
#include "game/menu/appreview.h"

namespace game {

namespace {
constexpr const char* kLaunchCount = "launchCountt";
// Held in `launchCount`, counted up by the start itself.
constexpr eng::SaveKeyFacts<int32_t> kLaunchCountKey{
    .key = kLaunchCount, .min = 0, .meaning = "Launch counter for the store review request."};
}  // namespace

void appreview2::OnStart() {
    launchCount = eng::Prefs::GetInt(kLaunchCount) + 1;
    eng::Prefs::SetInt(kLaunchCount, launchCount);
    // Equality, not a threshold, keeps later starts quiet: with 2 stored, this start writes 3 and
    // asks, the next writes 4 and does not.
    if (launchCount == 3 || launchCount == 6)
        StartSequence(RequestReviewFlow(reviewManager, playReviewInfo));
}

void appreview2::Reflect(eng::Reflector<appreview2>& r) {
    r.state("launchCount", &appreview2::launchCount);
    eng::SaveKeys::Declare(kLaunchCountKey.Info("appreview2", "launchCount"));
}

}  // namespace game
