#pragma once
#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/reflect.h"

namespace game {

/// The main menu controller.
class menu : public eng::Component {
public:
    inline static int32_t ilkgiris = 0;  ///< "ilkgiriss": 10 once the language panel was closed

    static void Yukledilsecme();
    static void Kaydetdilsecme();

    static void Reflect(eng::Reflector<menu>& r);
};

}  // namespace game
