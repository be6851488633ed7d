/*
 * Spreads the cards' snap positions evenly over 0 to 1, then records the bar's value while a
 * pointer is down, or eases the bar towards the card around the last recorded value. That recorded
 * value also picks the card to enlarge.
 */
#include "game/menu/swipemenu.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/reflect.h"
#include "engine/ui/scrollbar.h"

namespace game {

void swipemenu::Reflect(eng::Reflector<swipemenu>& r) {
    r.field("scrollbar", &swipemenu::scrollbar)
        .state("scroll_pos", &swipemenu::scroll_pos)
        .state("pos", &swipemenu::pos)
        .field("cards", &swipemenu::cards)
        .optional();
}

void swipemenu::OnFrame() {
    eng::Scrollbar* bar = scrollbar ? scrollbar->GetComponent<eng::Scrollbar>() : nullptr;
    if (!bar) return;
    std::vector<eng::Object*> strip;
    if (cards.empty())
        for (const auto& child : object().children()) strip.push_back(child.get());
    else
        for (const auto& card : cards)
            if (card) strip.push_back(card.get());
    const size_t n = strip.size();
    // With one card the spacing below would divide by zero.
    if (n < 2) return;
    pos.assign(n, 0.0f);
    const float d = 1.0f / static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) pos[i] = static_cast<float>(i) * d;
    // Five cards give d = 0.25 and h = 0.125, so the card at 0.5 owns the values between 0.375 and
    // 0.625, both ends excluded.
    const float h = d / 2;
    auto near = [&](size_t i) { return pos[i] - h < scroll_pos && scroll_pos < pos[i] + h; };

    const auto& pointers = eng::Input::pointers();
    const bool held = std::any_of(pointers.begin(), pointers.end(), [](const eng::Pointer& p) {
        return p.phase != eng::PointerPhase::Ended;
    });
    if (held) {
        scroll_pos = bar->value();
    } else {
        // scroll_pos stays put after release, so the target holds while the bar closes a tenth of
        // the gap per frame: 0.30 moves to 0.295 for a card at 0.25.
        for (size_t i = 0; i < n; ++i)
            if (near(i)) bar->SetValue(bar->value() + (pos[i] - bar->value()) * 0.1f);
    }
    for (size_t i = 0; i < n; ++i) {
        if (!near(i)) continue;
        // The card under the bar grows, every other card shrinks.
        for (size_t j = 0; j < n; ++j) {
            auto& s = strip[j]->transform.localScale;
            const float to = j == i ? 1.2f : 0.9f;
            s = glm::vec3(s.x + (to - s.x) * 0.1f, s.y + (to - s.y) * 0.1f, 0.0f);
        }
    }
}

}  // namespace game
