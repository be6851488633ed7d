// The simulated rewarded ad in the window: a full-screen "Advertisement" panel counting down
// 5 s to the reward, with a close button that ends it early without one.
#include "render/ad_overlay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/platform.h"
#include "engine/platform/rewarded_ads.h"
#include "render_fixture.h"

namespace render {
namespace {

class AdInWindow : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        ads().Reset();
        ads().SetWindowed(true);
        ads().SetLoadResult(true, 0);
        app_->AddSystem(std::make_shared<eng::PlatformPump>());
        ASSERT_TRUE(app_->LoadNow("room"));
        Step(2);
    }
    void TearDown() override {
        ads().Reset();
        WindowFixture::TearDown();
    }
    static eng::SimulatedAds& ads() { return eng::SimulatedAds::Instance(); }

    // Loads one ad and shows it; the callbacks count into the fixture.
    void ShowAnAd() {
        eng::AdId ad = 0;
        eng::RewardedAds::Get().Load("unit", {}, [&ad](const eng::AdLoadResult& r) { ad = r.ad; });
        Step(2);
        ASSERT_NE(ad, 0u);
        eng::RewardedAds::Get().Show(
            ad, [this](const eng::AdReward&) { ++rewards_; }, [this] { ++closes_; });
        ASSERT_TRUE(AdOverlay::Active());
    }
    int rewards_ = 0;
    int closes_ = 0;
};

TEST_F(AdInWindow, WatchedToTheEndItCountsDownAndPays) {
    const RgbaImage before = Step(1);
    ShowAnAd();
    const RgbaImage shown = Step(60);
    EXPECT_EQ(AdOverlay::SecondsLeft(), 4);
    EXPECT_FALSE(front_->input().captured());
    // It covers the game: the picture changed everywhere, and the close button stands out.
    EXPECT_FALSE(shown.IsOneColour());
    const eng::Rect close = AdOverlay::CloseButton();
    const double button =
        Brightness(shown, static_cast<int>(close.x) + 4, static_cast<int>(close.y) + 4,
                   static_cast<int>(close.x) + 20, static_cast<int>(close.y) + 12);
    const double backdrop = Brightness(shown, 10, 300, 60, 400);
    EXPECT_GT(button, backdrop + 10);
    EXPECT_NE(Brightness(before, 10, 300, 60, 400), backdrop);
    std::string error;
    PngFile::Write((std::filesystem::temp_directory_path() / "karanlik_ad.png").string(), shown,
                   error);

    Step(3 * 60 + 50);
    EXPECT_TRUE(AdOverlay::Active());
    EXPECT_EQ(AdOverlay::SecondsLeft(), 1);
    EXPECT_EQ(rewards_, 0);
    Step(15);
    EXPECT_FALSE(AdOverlay::Active());
    EXPECT_EQ(rewards_, 1);
    EXPECT_EQ(closes_, 1);
}

TEST_F(AdInWindow, ClosedEarlyItPaysNothing) {
    ShowAnAd();
    Step(30);
    // A click beside the button is the ad's, not the game's, and closes nothing.
    ClickAt(eng::CanvasSpace::Full().center());
    EXPECT_TRUE(AdOverlay::Active());
    ClickAt(AdOverlay::CloseButton().center());
    Step(1);
    EXPECT_FALSE(AdOverlay::Active());
    EXPECT_EQ(rewards_, 0);
    EXPECT_EQ(closes_, 1);
    Step(6 * 60);
    EXPECT_EQ(rewards_, 0);
}

}  // namespace
}  // namespace render
