/*
 * Scrolls a strip with the position held in the Scrollbar, not here. A drag writes the bar's value
 * in PointerMove, and OnFrame turns that value into offsets. OnStart has to run first, because it
 * records the offsets that OnFrame starts from.
 */
#include "engine/ui/scroll_view.h"

#include "engine/scene/reflect.h"
#include "engine/ui/scrollbar.h"

namespace eng {
namespace {
Scrollbar* BarOf(const Ref<Object>& o) { return o ? o->GetComponent<Scrollbar>() : nullptr; }
}  // namespace

void ScrollView::Reflect(Reflector<ScrollView>& r) {
    r.field("scrollbar", &ScrollView::scrollbar)
        .field("content", &ScrollView::content)
        .field("travel", &ScrollView::travel);
}

void ScrollView::OnStart() {
    home_.clear();
    // An empty reference still gets an entry, so home_ and content keep matching indexes.
    for (const auto& rt : content) home_.push_back(rt ? rt->offset : glm::vec2(0.0f));
    OnFrame();
}

void ScrollView::OnFrame() {
    const Scrollbar* bar = BarOf(scrollbar);
    if (!bar) return;
    // Placed from home_, not from the current offset, so repeated frames don't add up.
    for (size_t i = 0; i < content.size() && i < home_.size(); ++i)
        if (content[i]) content[i]->offset = home_[i] - glm::vec2(bar->value() * travel, 0.0f);
}

void ScrollView::PointerDown(glm::vec2 point) {
    const Scrollbar* bar = BarOf(scrollbar);
    // PointerMove divides by `travel`, so a drag starts only when it is positive.
    dragging_ = bar && bar->interactable && travel > 0;
    pressedAt_ = point;
    valueAtPress_ = bar ? bar->value() : 0.0f;
}

void ScrollView::PointerMove(glm::vec2 point) {
    Scrollbar* bar = BarOf(scrollbar);
    if (!dragging_ || !bar) return;
    // The strip goes with the finger: dragging left shows what lies to the right.
    bar->SetValue(valueAtPress_ - (point.x - pressedAt_.x) / travel);
}

}  // namespace eng
