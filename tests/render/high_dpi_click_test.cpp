// On a screen of scale 2 (a window of 1280 × 720 in the mouse's coordinates, 2560 × 1440
// drawable pixels) a click lands on the button drawn under the mouse; read without the scale it
// would land at half the distance and miss.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui.h"
#include "render/input_mapper.h"
#include "tests/fresh_start.h"
#include "tests/render/sdl_events.h"

namespace {
using namespace eng;

class HighDpi : public ::testing::TestWithParam<std::pair<float, int>> {
protected:
    void SetUp() override {
        test_support::FreshStart();
        Screen::width = 2560;
        Screen::height = 1440;
        app.AddSystem(std::make_shared<InputSystem>());
        app.AddSystem(std::make_shared<UiSystem>());
        app.RegisterScene("button", [](Scene& s) {
            Object& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            Object& b = s.CreateObject("Button", &canvas);
            auto& rect = b.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0.75f, 0.5f};  // right of the middle
            rect.size = {100, 100};
            b.AddComponent<Image>();
            b.AddComponent<eng::Button>();
        });
        ASSERT_TRUE(app.LoadNow("button"));
        app.Frame(1.0 / 60.0);
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
        Input::Reset();
    }
    App app;
};

TEST_P(HighDpi, AClickLandsOnTheButtonDrawnUnderTheMouse) {
    const auto [scale, clicks] = GetParam();
    auto& button = *app.scene()->Find("/Canvas/Button")->GetComponent<eng::Button>();
    int clicked = 0;
    button.AddListener([&] { ++clicked; });
    // The mouse over the button's middle, in window coordinates.
    const glm::vec2 drawn = CanvasSpace::CanvasToScreen(
        button.object().GetComponent<RectTransform>()->CanvasRect().center());
    const int x = static_cast<int>(drawn.x / 2), y = static_cast<int>(drawn.y / 2);
    render::InputMapper mapper;
    mapper.SetPointerScale({scale, scale});
    mapper.Handle(sdl_events::Button(SDL_MOUSEBUTTONDOWN, x, y), 2560, 1440);
    mapper.Handle(sdl_events::Button(SDL_MOUSEBUTTONUP, x, y), 2560, 1440);
    for (const InputEvent& e : mapper.TakeEvents()) Input::Feed(e);
    for (int i = 0; i < 3; ++i) app.Frame(1.0 / 60.0);
    EXPECT_EQ(clicked, clicks);
}

// Scale 2 as the front end sets it on such a screen; 1 is the fault it prevents.
INSTANTIATE_TEST_SUITE_P(Scales, HighDpi,
                         ::testing::Values(std::make_pair(2.0f, 1), std::make_pair(1.0f, 0)));

}  // namespace
