#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The maze's ambience: the second loop for 120 s, then the first for 105 s, and round again
/// for as long as the level runs. Each loop is an object whose sound plays while it is shown.
class sesscriptlabirent : public eng::Component {
public:
    eng::Ref<eng::Object> arkaplan1;
    eng::Ref<eng::Object> arkaplan2;
    /// Seconds left in the current phase.
    float timer = 0;
    /// 1 while `arkaplan2` plays, 0 while `arkaplan1` plays.
    int32_t which = 0;

    void OnStart();
    void OnFrame();

    /// Switches to the other loop.
    void Duzenle();

    static void Reflect(eng::Reflector<sesscriptlabirent>& r);
};

}  // namespace game
