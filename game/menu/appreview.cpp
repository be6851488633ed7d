#include "game/menu/appreview.h"

namespace game {
void appreview::OnLoad() { instance = this; }

void appreview::RequestReviewsvoid() { StartSequence(RequestReviews()); }

eng::Sequence appreview::RequestReviews() {
    reviewManager = &eng::ReviewService::Get();
    auto request = reviewManager->RequestReviewFlow();
    co_await eng::WaitUntil([request] { return request->done; });
    // A failed request ends quietly: the player is told nothing.
    if (!request->ok) co_return;
    playReviewInfo = request->ticket;
    auto launch = reviewManager->LaunchReviewFlow(playReviewInfo);
    co_await eng::WaitUntil([launch] { return launch->done; });
    playReviewInfo = 0;
}

void appreview::Reflect(eng::Reflector<appreview>& r) {
    r.statics("instance", &appreview::instance)
        .handler("RequestReviewsvoid", &appreview::RequestReviewsvoid);
}

}  // namespace game
