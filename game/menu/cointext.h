#pragma once
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace game {

/// Shows the coin balance in two places of the menu, with the culture's group separators.
class cointext : public eng::Component {
public:
    eng::Ref<eng::Text> coinyazi;
    eng::Ref<eng::Text> coinyazi2;

    static void Reflect(eng::Reflector<cointext>& r);

    void OnStart();
    void OnFrame();
};

}  // namespace game
