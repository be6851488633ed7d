#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/platform/review.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The review request both review components run: ask the store for a review flow, and if it
/// gives a ticket, launch the flow with it. A refused request ends quietly.
eng::Sequence RequestReviewFlow(eng::ReviewService*& reviewManager, int64_t& playReviewInfo);

/// Asks the store's review flow to offer a rating; the finish and death dialogs reach it
/// through `instance` when the player answers yes on their rating prompt.
class appreview : public eng::Component {
public:
    /// The store review client of the running request; null before the first.
    eng::ReviewService* reviewManager = nullptr;
    /// The review ticket the store returned; 0 when none is held.
    int64_t playReviewInfo = 0;
    /// The live component of the scene.
    inline static eng::Ref<appreview> instance;

    void OnLoad();

    /// Button entry: starts a review request.
    void RequestReviewsvoid();
    /// The review request sequence.
    eng::Sequence RequestReviews();

    static void Reflect(eng::Reflector<appreview>& r);
};

}  // namespace game
