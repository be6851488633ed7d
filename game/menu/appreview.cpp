/*
 * Runs the store's review flow as a sequence. The free function works on references to the calling
 * component's two fields, so that component must outlive the sequence.
 */
#include "game/menu/appreview.h"

#include "engine/scene/reflect.h"

namespace game {
void appreview::OnLoad() { instance = this; }

void appreview::RequestReviewsvoid() { StartSequence(RequestReviews()); }

eng::Sequence appreview::RequestReviews() {
    return RequestReviewFlow(reviewManager, playReviewInfo);
}

eng::Sequence RequestReviewFlow(eng::ReviewService*& reviewManager, int64_t& playReviewInfo) {
    reviewManager = &eng::ReviewService::Get();
    const eng::ReviewResult request = co_await eng::Review::RequestFlow(*reviewManager);
    // A failed request ends quietly: the player is told nothing.
    if (!request.ok) co_return;
    playReviewInfo = request.ticket;
    co_await eng::Review::LaunchFlow(playReviewInfo, *reviewManager);
    // Reached only once the launch step has finished; until then the field keeps the ticket in
    // use.
    playReviewInfo = 0;
}

void appreview::Reflect(eng::Reflector<appreview>& r) {
    r.statics("instance", &appreview::instance)
        .handler("RequestReviewsvoid", &appreview::RequestReviewsvoid);
}

}  // namespace game
