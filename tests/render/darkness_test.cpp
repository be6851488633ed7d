// Darkness is measured, not assumed: in the maze, the share of the view that is lit falls to
// almost nothing when the flashlight goes out, and a dying battery dims the beam first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/setup.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"
#include "render_fixture.h"

namespace render {
namespace {

class Darkness : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        eng::Prefs::OpenInMemory();
        eng::Prefs::SetInt("ilkgiriss", 10);
        app_.reset();
        app_ = karanlik::MakeGameApp();
        if (!app_->SceneExists("labirent")) GTEST_SKIP() << "no maze scene";
        ASSERT_TRUE(app_->LoadNow("labirent"));
        Run(20);
    }

    static void SetStatic(const char* cls, const char* field, eng::json value) {
        const eng::ClassInfo* info = eng::Registry::Get().Find(cls);
        ASSERT_TRUE(info);
        ASSERT_TRUE(info->FindStatic(field)->set(value));
    }

    // Share of the view (the middle, clear of the HUD) brighter than a dim grey.
    static double LitShare(const RgbaImage& img) {
        int lit = 0, all = 0;
        for (int y = 130; y < 720; y += 2)
            for (int x = 320; x < 900; x += 2) {
                const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
                lit += (p[0] + p[1] + p[2]) / 3 > 28 ? 1 : 0;
                ++all;
            }
        return static_cast<double>(lit) / all;
    }
};

TEST_F(Darkness, TheMazeGoesAlmostBlackWhenTheFlashlightGoesOut) {
    for (const int quality : {0, 2}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        SetStatic("FenerSc", "flashlightbool", true);
        const double on = LitShare(Run(3, quality));
        EXPECT_GT(on, 0.15) << "the beam lights a good part of the corridor";
        SetStatic("FenerSc", "flashlightbool", false);
        const RgbaImage off = Run(3, quality);
        EXPECT_FALSE(front_->scene().stats().flashlight);
        EXPECT_LT(LitShare(off), on * 0.2) << "without the light, only a lamp's pool is left";
        EXPECT_LT(Brightness(off, 320, 130, 900, 720), 20.0);
    }
}

TEST_F(Darkness, ALowBatteryDimsTheBeamBeforeItDies) {
    SetStatic("FenerSc", "CurrentFener", 150.0f);
    Run(3);
    EXPECT_FLOAT_EQ(front_->scene().stats().beam, 1.0f);
    SetStatic("FenerSc", "CurrentFener", 9.0f);  // a twentieth of the charge
    float lowest = 1, highest = 0;
    for (int i = 0; i < 40; ++i) {
        Run(1);
        lowest = std::min(lowest, front_->scene().stats().beam);
        highest = std::max(highest, front_->scene().stats().beam);
    }
    EXPECT_LT(highest, 0.7f) << "dimmed";
    EXPECT_GT(lowest, 0.0f) << "still alight";
    EXPECT_GT(highest - lowest, 0.05f) << "and wavering";
}

}  // namespace
}  // namespace render
