#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {
/// A spare battery lying in the level; tapping it, at any distance, takes it.
class FenerTik : public eng::Component {
public:
    void OnTap();
};

}  // namespace game
