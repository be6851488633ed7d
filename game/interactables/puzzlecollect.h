#pragma once
#include "engine/core/object.h"

namespace game {

/// A puzzle piece of the task set, picked up by tapping it.
class puzzlecollect : public eng::Component {
public:
    void OnTap();
};

}  // namespace game
