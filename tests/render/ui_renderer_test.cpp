/*
 * Draws through the fixture's window and checks the captured pixels by ranges, not exact values. A
 * test either draws by hand through front_->ui(), with Begin before the drawing calls and Capture
 * after them, or loads a scene into app_ and lets Run draw a frame. Positions are written in
 * canvas units, y growing downward, and multiplied by eng::CanvasSpace::Scale() to find the pixel.
 * The font test looks only at the sizes of the textures it gets.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect.h"
#include "render_fixture.h"

namespace render {
namespace {

using UiDrawing = WindowFixture;

// Points at the four RGBA bytes of one pixel inside `img`, so the image must outlive the pointer,
// and x and y must lie within it.
const uint8_t* Pixel(const RgbaImage& img, int x, int y) {
    return &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
}

TEST_F(UiDrawing, CanvasRectsAreScaledFromTheReferenceResolution) {
    Run(1);
    auto& ui = front_->ui();
    ui.Begin(1280, 720);
    ui.Fill({100, 100, 200, 100}, {1, 0, 0, 1});
    // Alpha 0.5 over a background with little green leaves about 128 of 255, hence the band of 100
    // to 160 below.
    ui.Fill({400, 100, 200, 100}, {0, 1, 0, 0.5f});
    const RgbaImage img = front_->Capture();
    const float s = eng::CanvasSpace::Scale();
    const uint8_t* in = Pixel(img, static_cast<int>(150 * s), static_cast<int>(150 * s));
    EXPECT_GT(in[0], 200);
    EXPECT_LT(in[1], 30);
    // The red rect ends at x = 100 + 200 = 300, so 310 is just outside it and a wrong scale would
    // show here.
    const uint8_t* out = Pixel(img, static_cast<int>(310 * s), static_cast<int>(150 * s));
    EXPECT_LT(out[0], 30);
    const uint8_t* half = Pixel(img, static_cast<int>(500 * s), static_cast<int>(150 * s));
    EXPECT_GT(half[1], 100);
    EXPECT_LT(half[1], 160);
}

TEST_F(UiDrawing, TextOfTheGamesLanguagesRendersWhereTheFontHasGlyphs) {
    auto& text = front_->ui().text();
    ASSERT_TRUE(text.ok());
    const char* samples[] = {"Karanlık ğüşiöç İ", "Русский язык", "العربية", "हिन्दी", "0/7"};
    for (const char* s : samples) {
        const GlTexture* t = text.Get(s, 32, 0, TextAlign::Left);
        ASSERT_NE(t, nullptr) << s;
        EXPECT_GT(t->width(), 20) << s;
        EXPECT_GE(t->height(), 30) << s;
    }
    EXPECT_EQ(text.Get("", 32, 0, TextAlign::Left), nullptr);
    const GlTexture* wrapped = text.Get("one two three four five six", 32, 120, TextAlign::Center);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width(), 120);
    EXPECT_GT(wrapped->height(), 60) << "a narrow rect wraps the text onto several lines";
}

TEST_F(UiDrawing, TextIsPlacedByItsAlignment) {
    Run(1);
    auto& ui = front_->ui();
    ui.Begin(1280, 720);
    ui.Text({0, 0, 640, 720}, "MMMM", 60, {1, 1, 1, 1}, TextAlign::Right, TextVAlign::Bottom);
    const RgbaImage img = front_->Capture();
    const float s = eng::CanvasSpace::Scale();
    // Right and bottom alignment put the ink in the last 120 by 60 units of the rect; left or top
    // alignment would leave this box dark.
    EXPECT_GT(Brightness(img, static_cast<int>(520 * s), static_cast<int>(660 * s),
                         static_cast<int>(640 * s), static_cast<int>(720 * s)),
              20.0);
    EXPECT_LT(Brightness(img, 0, 0, static_cast<int>(400 * s), static_cast<int>(600 * s)), 2.0);
}

TEST_F(UiDrawing, AJoystickWithoutPicturesIsARingWithItsKnobAtTheHandle) {
    app_->RegisterScene("stick", [](eng::Scene& s) {
        eng::Object& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<eng::Canvas>();
        eng::Object& stick = s.CreateObject("Stick", &canvas);
        auto& area = stick.AddComponent<eng::RectTransform>();
        area.anchorMin = area.anchorMax = {0, 0};
        area.offset = {300, 300};
        area.size = {200, 200};
        eng::Object& knob = s.CreateObject("Knob", &stick);
        knob.AddComponent<eng::RectTransform>().size = {60, 60};
        knob.AddComponent<eng::Image>().color = {1, 0, 0, 1};  // a colour, no picture
        auto& j = stick.AddComponent<eng::Joystick>();
        // The joystick finds its knob through this handle. The stick itself gets no Image, which
        // is the case under test.
        j.handle.Reset(knob.GetComponent<eng::RectTransform>());
    });
    ASSERT_TRUE(app_->LoadNow("stick"));
    // Moves the knob's centre from y = 300 up to 240, so its 60-unit square covers 210 to 270 and
    // leaves both 206 and 330 free for the ring checks. It has to happen before Run draws the
    // frame.
    app_->scene()->Find("/Canvas/Stick/Knob")->GetComponent<eng::RectTransform>()->offset = {0,
                                                                                             -60};
    const RgbaImage img = Run(1);
    const float s = eng::CanvasSpace::Scale();
    const auto at = [&](float x, float y) {
        return Pixel(img, static_cast<int>(x * s), static_cast<int>(y * s));
    };
    // The ring's edge is drawn, its middle is not (where the knob is not), and the knob
    // sits above the middle in its image's red; the corners of the square stay clear.
    EXPECT_GT(at(300, 206)[0], 40) << "ring top";
    EXPECT_GT(at(394, 300)[0], 40) << "ring right";
    EXPECT_LT(at(300, 330)[0], 10) << "inside the ring, below the knob";
    // The corner is 95 units off the centre on both axes, about 134 away, beyond the ring's radius
    // of about 100.
    EXPECT_LT(at(205, 205)[0], 10) << "a corner of the square";
    EXPECT_GT(at(300, 240)[0], 200) << "the knob";
    EXPECT_LT(at(300, 240)[1], 40);
}

}  // namespace
}  // namespace render
