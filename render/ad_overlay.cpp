/*
 * Stands in for an ad screen while the simulated ads provider is the one in use. `Filter` takes
 * the input meant for the game out of the event list and ends the ad early on a close request,
 * while `Draw` paints the card, the close button and the countdown over the whole canvas. Both ask
 * `Active` first and share the rectangle from `CloseButton`, so the area that reacts is the area
 * that is drawn.
 */
#include "render/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/rewarded_ads.h"
#include "render/ui_renderer.h"

namespace render {
namespace {
const glm::vec4 kBackground{0.07f, 0.08f, 0.11f, 1.0f};
const glm::vec4 kCard{0.14f, 0.16f, 0.22f, 1.0f};
const glm::vec4 kEdge{0.32f, 0.36f, 0.48f, 1.0f};
const glm::vec4 kText{0.92f, 0.93f, 0.96f, 1.0f};
const glm::vec4 kDim{0.62f, 0.65f, 0.72f, 1.0f};
const glm::vec4 kGold{0.98f, 0.80f, 0.30f, 1.0f};
const glm::vec4 kButton{0.26f, 0.29f, 0.38f, 1.0f};

// Compares addresses: the simulation is returned only if it is the provider in use, otherwise
// null, which makes `Active` false.
eng::SimulatedAds* Simulation() {
    // A real platform draws its own ads.
    auto& sim = eng::SimulatedAds::Instance();
    return &eng::RewardedAds::Get() == &sim ? &sim : nullptr;
}
}  // namespace

bool AdOverlay::Active() {
    const eng::SimulatedAds* sim = Simulation();
    return sim && sim->showing();
}

int AdOverlay::SecondsLeft() {
    const eng::SimulatedAds* sim = Simulation();
    if (!sim) return 0;
    const double left = eng::SimulatedAds::kWindowAdSeconds - sim->shownSeconds();
    // Rounds up, so 4.2 s left shows 5. The small subtraction keeps a float error such as
    // 5.0000001 from showing 6, and the lower bound keeps the last moment at 1, not 0.
    return std::max(1, static_cast<int>(std::ceil(left - 1e-6)));
}

eng::Rect AdOverlay::CloseButton() {
    const eng::Rect full = eng::CanvasSpace::Full();
    // 190 is the button's 160 width plus a margin of 30 from the right edge.
    return {full.x + full.w - 190, full.y + 28, 160, 56};
}

void AdOverlay::Filter(std::vector<eng::InputEvent>& events) {
    if (!Active()) {
        // Forgets a press when no ad is up, so it cannot count towards closing the next one.
        pressedClose_ = false;
        return;
    }
    using Type = eng::InputEvent::Type;
    bool close = false;
    // Returning true removes the event, and false lets it through to the game.
    std::erase_if(events, [&](const eng::InputEvent& e) {
        const bool onClose = CloseButton().Contains(eng::CanvasSpace::ScreenToCanvas(e.position));
        switch (e.type) {
            case Type::PointerDown:
                pressedClose_ = onClose;
                return true;
            case Type::PointerUp:
                // Closing takes both a press and a release on the button; sliding on or off it in
                // between does nothing.
                if (pressedClose_ && onClose) close = true;
                pressedClose_ = false;
                return false;
            case Type::KeyDown:
                if (e.key == eng::Key::Escape) close = true;
                return true;
            case Type::KeyUp:
            case Type::PadButtonUp:
            case Type::PadAxisMoved:
            case Type::PadRemoved:
                return false;  // what is held lets go, so nothing is stuck when the ad ends
            case Type::PadButtonDown:
                if (e.button == eng::PadButton::East) close = true;
                return true;
            default:
                return true;
        }
    });
    // Done after the whole list is filtered, so several close requests in one batch end the ad
    // once. False means it ended without the reward.
    if (close) eng::SimulatedAds::Instance().EndShown(false);
}

void AdOverlay::Draw(UiRenderer& ui) {
    if (!Active()) return;
    const eng::Rect full = eng::CanvasSpace::Full();
    ui.Fill(full, kBackground);
    ui.Text({full.x + 40, full.y + 30, 500, 50}, "Advertisement", 34, kDim, TextAlign::Left,
            TextVAlign::Middle);

    const eng::Rect close = CloseButton();
    ui.Fill(close, kButton);
    ui.Frame(close, kEdge, 2);
    ui.Text(close, "Close", 28, kText, TextAlign::Center, TextVAlign::Middle);

    const glm::vec2 c = full.center();
    const eng::Rect card{c.x - 380, c.y - 190, 760, 380};
    ui.Fill(card, kCard);
    ui.Frame(card, kEdge, 3);
    ui.Text({card.x, card.y + 40, card.w, 70}, "Advertisement", 60, kText, TextAlign::Center,
            TextVAlign::Middle);
    ui.Text({card.x + 40, card.y + 125, card.w - 80, 60},
            "A simulated rewarded ad. Watch it to the end for the reward; closing it early "
            "gives none.",
            24, kDim, TextAlign::Center, TextVAlign::Top);

    // Read once so that the ring and the sentence below it show the same number.
    const int left = SecondsLeft();
    const eng::Rect ring{c.x - 55, card.y + 200, 110, 110};
    ui.Shape(ring, kGold, UiShape::Ring);
    ui.Text(ring, std::to_string(left), 60, kGold, TextAlign::Center, TextVAlign::Middle);
    ui.Text({card.x, card.y + 318, card.w, 40}, "Reward in " + std::to_string(left) + " s", 24,
            kDim, TextAlign::Center, TextVAlign::Middle);
}

}  // namespace render
