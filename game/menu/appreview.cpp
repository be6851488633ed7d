#include "game/menu/appreview.h"

namespace game {
void appreview::OnLoad() { instance = this; }

void appreview::RequestReviewsvoid() { StartSequence(RequestReviews()); }

eng::Sequence appreview::RequestReviews() {
    reviewManager = &eng::ReviewService::Get();
    const eng::ReviewResult request = co_await eng::Review::RequestFlow(*reviewManager);
    // A failed request ends quietly: the player is told nothing.
    if (!request.ok) co_return;
    playReviewInfo = request.ticket;
    co_await eng::Review::LaunchFlow(playReviewInfo, *reviewManager);
    playReviewInfo = 0;
}

void appreview::Reflect(eng::Reflector<appreview>& r) {
    // The launch counter belongs to the start-up review request, which keeps it in an
    // instance field; it is declared here, beside the review it leads to.
    r.savedKey("launchCountt", eng::PrefType::Int, "appreview2.launchCount",
               "Launch counter for the store review request.")
        .statics("instance", &appreview::instance)
        .handler("RequestReviewsvoid", &appreview::RequestReviewsvoid);
}

}  // namespace game
