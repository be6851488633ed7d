#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/reflect.h"

namespace game {
/// Shows one of three prepared object sets, drawn at level start.
class RandomYerlerToplama : public eng::Component {
public:
    /// The drawn set, 1 to 3.
    int32_t rastgeleyerler = 0;
    eng::Ref<eng::Object> Yerler1;
    eng::Ref<eng::Object> Yerler2;
    eng::Ref<eng::Object> Yerler3;

    void OnStart();

    static void Reflect(eng::Reflector<RandomYerlerToplama>& r);
};

}  // namespace game
