/*
 * Finds the buttons whose click bindings name one of the given handlers and recolours their
 * images, working from a remembered base colour so that repeated calls do not drift.
 */
#include "game/menu/choice_marks.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace game {
namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction would wrap for a string shorter than the
    // tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

void MarkChoice(eng::Scene& scene, const std::vector<std::string>& handlers,
                const std::string& chosen, std::map<const eng::Image*, eng::Color>& normal) {
    for (eng::Button* b : *scene.ComponentsOfType<eng::Button>()) {
        auto* img = b->object().GetComponent<eng::Image>();
        if (!img) continue;
        bool inSet = false, lit = false;
        for (const eng::Binding& c : b->onClick)
            for (const std::string& h : handlers)
                if (EndsWith(c.text, "." + h)) {
                    inSet = true;
                    lit = lit || h == chosen;
                }
        if (!inSet) continue;
        // emplace keeps the first colour stored for an image, so later calls never take a lit
        // colour as the base. A red of 0.5 would light to 1.15, capped at 1.
        const eng::Color base = normal.emplace(img, img->color).first->second;
        // Lit: brighter and warmer, readable under the same label colour.
        img->color = lit ? eng::Color{std::min(1.0f, base.r * 1.8f + 0.25f),
                                      std::min(1.0f, base.g * 1.5f + 0.12f),
                                      std::min(1.0f, base.b * 1.5f + 0.1f), base.a}
                         : base;
    }
}

}  // namespace game
