#pragma once
#include "engine/core/object.h"
#include "engine/scene/reflect.h"

namespace game {

/// The daily reward.
class Dailyreward : public eng::Component {
public:
    inline static float whichgift = 0;  ///< "whichgift": index of the next gift, 0–7

    static void Yuklewhichgift();
    static void Kaydetwhichgift();

    static void Reflect(eng::Reflector<Dailyreward>& r);
};

}  // namespace game
