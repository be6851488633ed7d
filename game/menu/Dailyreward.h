#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect.h"

namespace game {

/// The daily reward.
class Dailyreward : public eng::Component {
public:
    inline static float whichgift = 0;  ///< "whichgift": index of the next gift, 0–7
    using whichgiftKaydi = eng::Saved<&whichgift, "whichgift">;
    static constexpr auto Yuklewhichgift = whichgiftKaydi::Load,
                          Kaydetwhichgift = whichgiftKaydi::Save;

    static void Reflect(eng::Reflector<Dailyreward>& r);
};

}  // namespace game
