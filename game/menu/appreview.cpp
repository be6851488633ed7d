#include "game/menu/appreview.h"

void appreview::OnLoad() { instance = this; }

void appreview::RequestReviewsvoid() { StartSequence(RequestReviews()); }

eng::Sequence appreview::RequestReviews() {
    reviewManager = eng::ReviewClient::Create();
    auto request = reviewManager->RequestReviewFlow();
    co_await eng::WaitUntil([request] { return request->done(); });
    // A failed request ends quietly: the player is told nothing.
    if (request->failed()) co_return;
    playReviewInfo = request->result();
    auto launch = reviewManager->LaunchReviewFlow(*playReviewInfo);
    co_await eng::WaitUntil([launch] { return launch->done(); });
    playReviewInfo.reset();
}

void appreview::Reflect(eng::Reflector<appreview>& r) {
    r.statics("instance", &appreview::instance).handler("RequestReviewsvoid", &appreview::RequestReviewsvoid);
}
