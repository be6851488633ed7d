#pragma once
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/platform/review.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Counts the starts of the scene that carries it ("launchCountt") and asks the store's
/// review flow for a rating at the third and the sixth.
class appreview2 : public eng::Component {
public:
    /// The store review client of the running request; null before the first.
    eng::ReviewService* reviewManager = nullptr;
    /// The review ticket the store returned; 0 when none is held.
    int64_t playReviewInfo = 0;
    /// Starts counted so far, this one included (mirror of "launchCountt").
    int32_t launchCount = 0;

    void OnStart();

    static void Reflect(eng::Reflector<appreview2>& r);
};

}  // namespace game
