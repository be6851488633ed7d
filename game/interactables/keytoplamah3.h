#pragma once
#include "engine/core/object.h"

namespace game {

/// A padlock key lying in the level, picked up by tapping it.
class keytoplamah3 : public eng::Component {
public:
    void OnTap();
};

}  // namespace game
