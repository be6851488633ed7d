#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/reflect.h"

namespace game {
/// Shows one of two prepared object sets, drawn at level start.
class RandomYerler : public eng::Component {
public:
    /// The drawn set, 1 or 2.
    int32_t sayi = 0;
    eng::Ref<eng::Object> random1;
    eng::Ref<eng::Object> random2;

    void OnStart();

    static void Reflect(eng::Reflector<RandomYerler>& r);
};

}  // namespace game
