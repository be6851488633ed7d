#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Which of the four locked maps (levels 2–5) are unlocked: a flag above 0 (written 5).
class haritaalma : public eng::Component {
public:
    inline static float h1 = 0;  ///< "h1": level 2, "magara"
    using h1Kaydi = eng::Saved<&h1, "h1">;
    static constexpr auto Yukleh1 = h1Kaydi::Load, Kaydeth1 = h1Kaydi::Save;
    inline static float h2 = 0;  ///< "h2": level 3, "magara2"
    using h2Kaydi = eng::Saved<&h2, "h2">;
    static constexpr auto Yukleh2 = h2Kaydi::Load, Kaydeth2 = h2Kaydi::Save;
    inline static float h3 = 0;  ///< "h3": level 4, "garden"
    using h3Kaydi = eng::Saved<&h3, "h3">;
    static constexpr auto Yukleh3 = h3Kaydi::Load, Kaydeth3 = h3Kaydi::Save;
    inline static float h4 = 0;  ///< "h4": level 5, "newForest"
    using h4Kaydi = eng::Saved<&h4, "h4">;
    static constexpr auto Yukleh4 = h4Kaydi::Load, Kaydeth4 = h4Kaydi::Save;

    /// True when map `harita` (1–4) is unlocked in the statics.
    static bool acik(int harita);

    void OnStart();

    static void Reflect(eng::Reflector<haritaalma>& r);
};

}  // namespace game
