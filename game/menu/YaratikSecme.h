#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Shows the creature look the player chose and hides the other four.
class YaratikSecme : public eng::Component {
public:
    /// The creature's five looks, in selection order.
    std::vector<eng::Ref<eng::Object>> yaratiklar;

    static void Reflect(eng::Reflector<YaratikSecme>& r);

    void OnStart();
};

}  // namespace game
