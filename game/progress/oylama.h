#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Whether the rating prompt was answered: 5 or less shows it, the answer writes 10.
class oylama : public eng::Component {
public:
    inline static float rateprefs = 0;  ///< "rate"
    using rateprefsKaydi = eng::Saved<&rateprefs, "rate">;
    static constexpr auto Yuklerate = rateprefsKaydi::Load, Kaydetrate = rateprefsKaydi::Save;

    void OnStart();

    static void Reflect(eng::Reflector<oylama>& r);
};

}  // namespace game
