/*
 * Counts scene starts in a saved preference and starts the shared review flow on two of them.
 */
#include "game/menu/appreview2.h"

#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"
#include "game/menu/appreview.h"

namespace game {

namespace {
constexpr const char* kLaunchCount = "launchCountt";
}

void appreview2::OnStart() {
    // A stored 2 becomes 3 and asks; a stored 3 becomes 4 and does not. Above 6 no count matches.
    launchCount = eng::Prefs::GetInt(kLaunchCount) + 1;
    eng::Prefs::SetInt(kLaunchCount, launchCount);
    if (launchCount == 3 || launchCount == 6)
        StartSequence(RequestReviewFlow(reviewManager, playReviewInfo));
}

void appreview2::Reflect(eng::Reflector<appreview2>& r) {
    r.state("launchCount", &appreview2::launchCount)
        .savedKey(kLaunchCount, eng::PrefType::Int, "appreview2.launchCount",
                  "Launch counter for the store review request.");
}

}  // namespace game
