#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect.h"

namespace eng {

/// A strip of elements scrolled sideways by a scroll bar. A press on the view or on anything
/// under it that takes no press of its own (a card's face, not its button) drags the strip:
/// the bar follows the pointer as if its handle were dragged. Every frame the content is
/// placed from the bar's value: where the scene put it at 0, moved `travel` canvas units
/// to the left at 1.
class ScrollView : public Component, public PointerTarget {
public:
    Ref<Object> scrollbar;  ///< carries the Scrollbar that holds the position
    std::vector<Ref<RectTransform>> content;
    float travel = 0;  ///< canvas units the content moves over the bar's range [> 0]

    static void Reflect(Reflector<ScrollView>& r);
    void OnStart();
    void OnFrame();

    void PointerDown(glm::vec2 point) override;
    void PointerMove(glm::vec2 point) override;
    void PointerUp(glm::vec2, bool) override { dragging_ = false; }

private:
    std::vector<glm::vec2> home_;  ///< the content's offsets as laid out
    bool dragging_ = false;
    glm::vec2 pressedAt_{0.0f};
    float valueAtPress_ = 0;
};

}  // namespace eng
