#pragma once
#include "engine/core/object.h"
#include "engine/scene/reflect.h"

namespace game {

/// Which of the four locked maps (levels 2–5) are unlocked: a flag above 0 (written 5).
class haritaalma : public eng::Component {
public:
    inline static float h1 = 0;  ///< "h1": level 2, "magara"
    inline static float h2 = 0;  ///< "h2": level 3, "magara2"
    inline static float h3 = 0;  ///< "h3": level 4, "garden"
    inline static float h4 = 0;  ///< "h4": level 5, "newForest"

    static void Yukleh1();
    static void Yukleh2();
    static void Yukleh3();
    static void Yukleh4();
    static void Kaydeth1();
    static void Kaydeth2();
    static void Kaydeth3();
    static void Kaydeth4();

    /// True when map `harita` (1–4) is unlocked in the statics.
    static bool acik(int harita);

    void OnStart();

    static void Reflect(eng::Reflector<haritaalma>& r);
};

}  // namespace game
