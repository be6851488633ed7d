#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Crows: their sound object shown for 8 s, a burst every 25 to 49 whole seconds (counted
/// from the start of the previous one).
class kargasesleri : public eng::Component {
public:
    eng::Ref<eng::Object> Kargasesler;
    /// Seconds to the next burst.
    float timer = 0;

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<kargasesleri>& r);

private:
    eng::Sequence Duzenle();
};

}  // namespace game
