#include "game/menu/appreview.h"

namespace game {
void appreview::OnLoad() { instance = this; }

void appreview::RequestReviewsvoid() { StartSequence(RequestReviews()); }

eng::Sequence appreview::RequestReviews() {
    reviewManager = &eng::ReviewService::Get();
    auto request = reviewManager->RequestReviewFlow();
    // The waits watch raw pointers while the locals keep the operations alive: a shared_ptr
    // copied into the wait's lambda is released twice by this compiler (GCC 12).
    const eng::ReviewOperation* asked = request.get();
    co_await eng::WaitUntil([asked] { return asked->done; });
    // A failed request ends quietly: the player is told nothing.
    if (!request->ok) co_return;
    playReviewInfo = request->ticket;
    auto launch = reviewManager->LaunchReviewFlow(playReviewInfo);
    const eng::ReviewOperation* launched = launch.get();
    co_await eng::WaitUntil([launched] { return launched->done; });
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
