#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
}  // namespace eng

namespace game {

/// A padlock that opens with one padlock key. Its tag ("asmakilit" … "asmakilit6") names the
/// clip it plays as it opens; any other tag opens it without a clip.
class locked : public eng::Component {
public:
    /// The padlock's own source, fetched at start.
    eng::Ref<eng::AudioSource> kapises;
    /// The unlock sound.
    eng::ClipName levo;
    /// 1 once unlocked.
    int32_t tiklama = 0;

    void OnStart();
    void OnTap();

    static void Reflect(eng::Reflector<locked>& r);
};

}  // namespace game
