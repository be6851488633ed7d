#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Text;
}  // namespace eng

namespace game {

/// The puzzle pieces collected in the level, and their count on the HUD.
class Puzzle : public eng::Component {
public:
    /// Pieces collected; reset when a level with the puzzle HUD starts. The exit reads it.
    inline static int32_t puzzle = 0;
    eng::Ref<eng::Text> puzzletext;

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<Puzzle>& r);
};

}  // namespace game
