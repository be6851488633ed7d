/*
 * Checks how canvas elements take presses, scale, limit their values and read as text, on a
 * hand-built canvas with one button that counts its clicks. Pointer tests call Ui::PointerDown,
 * PointerMove and PointerUp with an id that ties a release to its press, and PointerDown's result
 * tells whether the UI took the press. UiSystem is tested as a queue in front of that routing,
 * while hotkeys go through Input and the scene's frame hooks. Elements a test adds under the
 * canvas after SetUp lie above the button, which the covering cases rely on.
 */
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/scene/engine_components.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_rig.h"
#include "tests/test_support.h"

using namespace eng;

namespace {

// A 1280×720 screen: canvas units are pixels. The button sits centred, 200×100.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 1280;
        Screen::height = 720;
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        buttonObj = &Widget("Button", {640, 360}, {200, 100});
        button = &buttonObj->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        scene.Load();
    }
    Object& Widget(const std::string& name, glm::vec2 centre, glm::vec2 size) {
        return test_support::AddWidget(scene, canvas, name, centre, size);
    }
    Scene scene{"ui"};
    Object* canvas = nullptr;
    Object* buttonObj = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// `taken` is what PointerDown should return and `clicks` the count after the release. They are
// kept apart because a press can be taken and still not click.
struct Gesture {
    const char* what;
    glm::vec2 press, release;
    bool interactable;
    bool taken;
    int clicks;
};

// GoogleTest finds this overload by the argument's type and prints the case's words instead of its
// raw bytes.
void PrintTo(const Gesture& c, std::ostream* os) { *os << c.what; }

using test_support::CaseName;

class ButtonRouting : public UiTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(ButtonRouting, FiresOnlyOnReleaseOverItself) {
    const Gesture& g = GetParam();
    button->interactable = g.interactable;
    EXPECT_EQ(Ui::PointerDown(scene, 1, g.press), g.taken) << g.what;
    Ui::PointerUp(scene, 1, g.release);
    EXPECT_EQ(clicks, g.clicks) << g.what;
}

// The button covers x 540 to 740 and y 310 to 410, so a release at {650, 370} is still on it and
// one at {100, 100} is not. A button that is not interactable still takes the press; it just does
// not click.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRouting,
    ::testing::Values(Gesture{"press and release over it", {640, 360}, {650, 370}, true, true, 1},
                      Gesture{"released elsewhere", {640, 360}, {100, 100}, true, true, 0},
                      Gesture{"pressed elsewhere", {100, 100}, {640, 360}, true, false, 0},
                      Gesture{"not interactable", {640, 360}, {640, 360}, false, true, 0}),
    CaseName<Gesture>);

TEST_F(UiTest, AHiddenButtonTakesNothing) {
    buttonObj->SetActive(false);
    EXPECT_FALSE(Ui::PointerDown(scene, 1, {640, 360}));
    Ui::PointerUp(scene, 1, {640, 360});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, APanelOnTopTakesThePress) {
    // An Image alone is enough to take a press, though nothing on the panel listens for it.
    Widget("Panel", {640, 360}, {1280, 720}).AddComponent<Image>();
    EXPECT_TRUE(Ui::PointerDown(scene, 1, {640, 360}));
    Ui::PointerUp(scene, 1, {640, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Ui::HitTest(scene, {640, 360})->name(), "Panel");
}

TEST_F(UiTest, APressOnAChildReachesTheButton) {
    // The icon fills the button and lies over it, so the press lands on the icon and has to reach
    // the button through its parent.
    Object& icon = scene.CreateObject("Icon", buttonObj);
    icon.AddComponent<RectTransform>().Stretch();
    icon.AddComponent<Image>();
    EXPECT_TRUE(Ui::PointerDown(scene, 1, {640, 360}));
    Ui::PointerUp(scene, 1, {640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TwoPointersAreRoutedApart) {
    Ui::PointerDown(scene, 1, {640, 360});
    EXPECT_FALSE(Ui::PointerDown(scene, 2, {10, 10}));
    // Pointer 2 went down on nothing, so its release over the button clicks nothing and leaves
    // pointer 1's press standing.
    Ui::PointerUp(scene, 2, {640, 360});
    EXPECT_EQ(clicks, 0);
    Ui::PointerUp(scene, 1, {640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ClickPressesAtTheCentre) {
    EXPECT_TRUE(Ui::Click(scene, *buttonObj));
    EXPECT_EQ(clicks, 1);
    // The panel spans x 440 to 840 and y 160 to 560, over the button's centre, so the click is
    // refused and `why` gives both paths.
    Widget("Panel", {640, 360}, {400, 400}).AddComponent<Image>();
    std::string why;
    EXPECT_FALSE(Ui::Click(scene, *buttonObj, &why));
    EXPECT_EQ(why, "/Canvas/Button is covered by /Canvas/Panel");
    EXPECT_EQ(clicks, 1);
}

struct HotkeyCase {
    const char* what;
    bool shown, interactable, enabled;
    Key key;  // the key that goes down
    int clicks;
};

void PrintTo(const HotkeyCase& c, std::ostream* os) { *os << c.what; }

class ButtonHotkey : public UiTest, public ::testing::WithParamInterface<HotkeyCase> {
protected:
    void TearDown() override { Input::Reset(); }
    // Starts run ahead of the frame hooks, and Input turns over before either, so the hooks see a
    // key that went down since the last frame.
    void Frame() {
        Input::BeginFrame();
        scene.RunStarts();
        scene.RunFrameHooks();
    }
};

TEST_P(ButtonHotkey, TheKeyClicksAShownInteractableButtonOncePerPress) {
    const HotkeyCase& c = GetParam();
    // UiTest's SetUp leaves Input alone, so anything an earlier test still holds is dropped here.
    Input::Reset();
    button->hotkey = Key::F;
    buttonObj->SetActive(c.shown);
    button->interactable = c.interactable;
    button->enabled = c.enabled;
    // One frame with no key down, so that the starts have run before the press under test.
    Frame();
    Input::KeyDown(c.key);
    Frame();
    EXPECT_EQ(clicks, c.clicks);
    // Only the case that clicks may look pressed, so the expected count also gives the expected
    // state.
    EXPECT_EQ(button->pressed(), c.clicks == 1) << "looks pressed while the key is held";
    Frame();
    Frame();
    EXPECT_EQ(clicks, c.clicks) << "holding the key clicks once";
    Input::KeyUp(c.key);
    Frame();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonHotkey,
                         ::testing::Values(HotkeyCase{"shown", true, true, true, Key::F, 1},
                                           HotkeyCase{"hidden", false, true, true, Key::F, 0},
                                           HotkeyCase{"not interactable", true, false, true, Key::F,
                                                      0},
                                           HotkeyCase{"disabled", true, true, false, Key::F, 0},
                                           HotkeyCase{"another key", true, true, true, Key::R, 0}),
                         CaseName<HotkeyCase>);

TEST_F(UiTest, UiSystemMarksTakenPointers) {
    UiSystem ui;
    // Pushed events wait until Input() routes them: pointer 7 lands on the button, pointer 8 in an
    // empty corner.
    ui.Push({7, {640, 360}, Ui::Phase::Began});
    ui.Push({8, {5, 5}, Ui::Phase::Began});
    ui.Input(scene);
    EXPECT_TRUE(ui.IsTaken(7));
    EXPECT_FALSE(ui.IsTaken(8));
    ui.Push({7, {640, 360}, Ui::Phase::Ended});
    ui.Input(scene);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.IsTaken(7));  // the release itself is still the UI's
    ui.Input(scene);
    EXPECT_FALSE(ui.IsTaken(7));
}

TEST_F(UiTest, SliderFiresOnlyOnChange) {
    Object& o = Widget("Slider", {640, 600}, {400, 20});
    auto& slider = o.AddComponent<Slider>();
    std::vector<float> fired;
    slider.AddListener([&](float v) { fired.push_back(v); });
    slider.SetValue(0.0f);  // already 0
    slider.SetValue(0.4f);
    slider.SetValue(0.4f);
    slider.SetValue(7.0f);  // clamped to the range
    EXPECT_EQ(fired, (std::vector<float>{0.4f, 1.0f}));
    // Dragging: the left quarter of the rect.
    EXPECT_TRUE(Ui::PointerDown(scene, 3, {440 + 100, 600}));
    // The slider spans x 440 to 840, so a press at 540 gives (540 - 440) / 400 = 0.25.
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    // The press holds the pointer, so the drag goes on outside the rectangle and the value stops
    // at the end of the range.
    Ui::PointerMove(scene, 3, {2000, 600});
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    Ui::PointerUp(scene, 3, {2000, 600});
    // 0.4 and 1 came from SetValue, 0.25 and 1 from the drag. The release at the same spot changes
    // nothing and so fires nothing.
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(UiTest, AVerticalScrollbarFollowsADragDownItsLengthOnlyWhileInteractable) {
    Object& o = Widget("Scroll", {1000, 360}, {20, 400});
    auto& bar = o.AddComponent<Scrollbar>();
    bar.vertical = true;
    std::vector<float> fired;
    bar.AddListener([&](float v) { fired.push_back(v); });
    const Rect r = o.GetComponent<RectTransform>()->CanvasRect();
    // `t` is measured from the top end: 0.25 is y 160 + 100 = 260, and -1 is y -240, well off the
    // bar.
    const auto along = [&](float t) { return glm::vec2(r.x + r.w / 2, r.y + t * r.h); };
    EXPECT_TRUE(Ui::PointerDown(scene, 1, along(0.25f)));
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    Ui::PointerMove(scene, 1, along(-1.0f));  // past the end
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    Ui::PointerUp(scene, 1, along(-1.0f));
    bar.interactable = false;
    EXPECT_TRUE(Ui::PointerDown(scene, 2, along(0.75f)));  // still takes the press
    Ui::PointerMove(scene, 2, along(0.5f));
    Ui::PointerUp(scene, 2, along(0.5f));
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    // Neither the refused drag nor the release at the clamped end adds a call.
    EXPECT_EQ(fired, (std::vector<float>{0.25f, 0.0f}));
}

// A card scaled 1.2 grows about its centre, and so does the button inside it: presses land
// where the player sees them.
TEST_F(UiTest, AScaledElementAndItsChildrenGrowAboutItsCentre) {
    Object& card = Widget("Card", {400, 300}, {200, 300});
    Object& play = scene.CreateObject("Play", &card);
    auto& rt = play.AddComponent<RectTransform>();
    // The offset counts from the card's centre, so the button's centre is at y 300 + 100 = 400 and
    // its top, at 50 high, at 375.
    rt.offset = {0, 100};
    rt.size = {100, 50};
    const auto rect = [](Object& o) { return o.GetComponent<RectTransform>()->CanvasRect(); };
    EXPECT_FLOAT_EQ(rect(play).y, 300 + 100 - 25);

    card.transform.localScale = {1.2f, 1.2f, 0.0f};
    // Only the card is scaled, yet the button's offset grows along with its size: its centre moves
    // to 300 + 1.2 × 100 = 420, and a height of 60 puts its top at 390.
    const Rect c = rect(card), p = rect(play);
    EXPECT_FLOAT_EQ(c.w, 240);
    EXPECT_FLOAT_EQ(c.x, 400 - 120);
    EXPECT_FLOAT_EQ(p.w, 120);
    EXPECT_FLOAT_EQ(p.y, 300 + 120 - 30);
    // The button's own scale is untouched; the 1.2 is inherited from the card. LayoutRect keeps
    // the width from before scaling.
    EXPECT_EQ(play.GetComponent<RectTransform>()->CanvasScale(), glm::vec2(1.2f));
    EXPECT_FLOAT_EQ(play.GetComponent<RectTransform>()->LayoutRect().w, 100);
}

TEST_F(UiTest, ImageFillStaysWithinRange) {
    Image image;
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-2.0f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(UiTest, TextsReadAsThePlayerSeesThem) {
    Object& o = Widget("Tasks", {100, 100}, {100, 100});
    // The last `<` opens no tag and has to stay in the text when the tags are dropped.
    o.AddComponent<RichText>().text = "<s>Key</s> <color=#ff0000>Door</color> 1<2";
    EXPECT_EQ(Ui::ReadText(o), "Key Door 1<2");
    // The canvas has no text of its own, and its child's text is not read in its place.
    EXPECT_FALSE(Ui::ReadText(*canvas));
}

// The reference resolution fits the screen: 1280 × 720 units always fit, the spare room goes
// to the longer side.
TEST(CanvasSpaceTest, TheReferenceResolutionAlwaysFitsTheScreen) {
    struct Case {
        int width, height;
        float scale, canvasWidth, canvasHeight;
    };
    // The scale is the smaller of width / 1280 and height / 720. For 1024x768 that is min(0.8,
    // 1.067) = 0.8, which gives 1024 / 0.8 = 1280 by 768 / 0.8 = 960 units.
    for (const Case c : {Case{1280, 720, 1.0f, 1280, 720}, Case{1920, 1080, 1.5f, 1280, 720},
                         Case{2560, 1080, 1.5f, 2560 / 1.5f, 720}, Case{1024, 768, 0.8f, 1280, 960},
                         Case{720, 1280, 0.5625f, 1280, 1280 / 0.5625f}}) {
        Screen::width = c.width;
        Screen::height = c.height;
        EXPECT_FLOAT_EQ(CanvasSpace::Scale(), c.scale) << c.width << "x" << c.height;
        const Rect full = CanvasSpace::Full();
        EXPECT_FLOAT_EQ(full.w, c.canvasWidth) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(full.h, c.canvasHeight) << c.width << "x" << c.height;
        EXPECT_EQ(CanvasSpace::CanvasToScreen({full.w, full.h}), glm::vec2(c.width, c.height));
    }
    // Screen is static, so the usual size is put back for tests that run later in this process.
    Screen::width = 1280;
    Screen::height = 720;
}

}  // namespace
