#pragma once
#include <cstdint>

#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect.h"

namespace game {

/// The interface language.
class diller : public eng::Component {
public:
    /// "hangidil": 0 English, 1 Turkish, 2 Russian, 3 Hindi, 4 Arabic, 5 Spanish, 6 Portuguese
    inline static int32_t hangidil = 0;
    using hangidilKaydi = eng::Saved<&hangidil, "hangidil">;
    static constexpr auto YukleDil = hangidilKaydi::Load, KaydetDil = hangidilKaydi::Save;

    static void Reflect(eng::Reflector<diller>& r);
};

}  // namespace game
