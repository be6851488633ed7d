#pragma once
#include "engine/core/object.h"

namespace game {

/// A puzzle piece of the puzzle set, picked up by tapping it.
class PuzzleToplama : public eng::Component {
public:
    void OnTap();
};

}  // namespace game
