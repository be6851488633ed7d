#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// A strip of cards, the children of its object, scrolled sideways by a scroll bar: let go,
/// the bar drifts to the nearest card, which grows while the others shrink. Needs two cards
/// or more.
class swipemenu : public eng::Component {
public:
    eng::Ref<eng::Object> scrollbar;  ///< carries the strip's scroll bar
    /// The bar's value in the last frame the screen was pressed (0–1).
    float scroll_pos = 0;
    /// Snap position of each card, rebuilt every frame.
    std::vector<float> pos;
    /// The cards when the strip's object holds other things too (a heading, a back button);
    /// empty: every child of the object, in child order.
    std::vector<eng::Ref<eng::Object>> cards;

    static void Reflect(eng::Reflector<swipemenu>& r);

    void OnFrame();
};

}  // namespace game
