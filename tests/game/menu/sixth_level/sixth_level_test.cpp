// Adding a level is one row of the levels table and its scene file: a fixture level added as the
// sixth row is bought and played from the menu like the shipped five, and its exit door and sound
// bank come from the same row. The row is added before the game registers its components, so
// this program holds nothing else.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/content_root.h"
#include "engine/platform/prefs.h"
#include "engine/platform/saved.h"
#include "engine/ui/button.h"
#include "game/audio/SoundBank.h"
#include "game/levels/exitdoor.h"
#include "game/levels/levels.h"
#include "game/progress/coinSistem.h"
#include "tests/fresh_start.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The sixth map's unlock flag, saved as "h5".
float crypt = 0;
using cryptKaydi = eng::Saved<&crypt, "h5">;

game::Level CryptRow() {
    game::Level l;
    l.scene = "crypt";
    l.price = 12000;
    l.unlocked = &crypt;
    l.load = cryptKaydi::Load;
    l.save = cryptKaydi::Save;
    l.controller = "ma3bitirme3";
    l.exitDoor = "bitirmecrypt";
    l.exitDoorRow = game::ExitDoor::bitirmekapi3Row;
    l.soundBank = "cryptsesler";
    l.soundBankRow = [] {
        game::SoundBankRow row;
        row.slots.push_back({"Arkaplansesi", game::SoundBankRow::Kind::Music});
        return row;
    };
    return l;
}

class SixthLevel : public test_support::FreshEngine {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(game::AddLevel(CryptRow())); }
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        FreshEngine::SetUp();
        crypt = 0;
        eng::SetContentRoot(std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/levels");
        app_ = karanlik::MakeGameApp();
        ASSERT_TRUE(app_->LoadNow("menu"));
        app_->Frame(kFrame);
    }
    void TearDown() override { eng::SetContentRoot({}); }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) app_->Frame(kFrame);
    }
    bool Shown(const std::string& path) {
        eng::Object* o = app_->scene()->Find(path);
        return o && o->activeInHierarchy();
    }
    void Click(const std::string& path) {
        eng::Object* o = app_->scene()->Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<eng::Button>()->Click();
        app_->Frame(kFrame);
    }

    std::unique_ptr<eng::App> app_;
};

const std::string kCard = "/Canvas/leveller/levelsarka/Level6/";

TEST_F(SixthLevel, IsBoughtThenPlayedFromItsCard) {
    EXPECT_EQ(game::Levels().size(), 6u);
    Click("/Canvas/menus/Play");
    EXPECT_TRUE(Shown(kCard + "harita5almayeri"));
    EXPECT_FALSE(Shown(kCard + "harita5basmayeri"));

    game::coinSistem::coin = 12000;
    Click(kCard + "harita5almayeri");
    EXPECT_TRUE(Shown("/Canvas/leveller/satinalmah5"));
    Click("/Canvas/leveller/satinalmah5/Buy");
    EXPECT_EQ(game::coinSistem::coin, 0);
    EXPECT_EQ(crypt, 5);
    EXPECT_EQ(eng::Prefs::GetFloat("h5"), 5);
    EXPECT_FALSE(Shown("/Canvas/leveller/satinalmah5"));
    Click("/Canvas/satinalmabildirim/Close");
    EXPECT_TRUE(Shown(kCard + "harita5basmayeri"));
    EXPECT_FALSE(Shown(kCard + "harita5almayeri"));

    Click(kCard + "harita5basmayeri");
    EXPECT_TRUE(Shown("/Canvas/loading"));
    Run(2.05);
    ASSERT_EQ(app_->scene()->name(), "crypt");
    // The row's exit door and sound bank were registered, so the scene built them.
    EXPECT_NE(app_->scene()->Find("/Door")->GetComponent("bitirmecrypt"), nullptr);
    EXPECT_NE(app_->scene()->Find("/Sounds")->GetComponent("cryptsesler"), nullptr);
    EXPECT_EQ(eng::Log::CountErrors(), 0);
}

TEST_F(SixthLevel, ARowAddedOnceTheGameIsRegisteredIsRefused) {
    game::Level late = CryptRow();
    late.scene = "late";
    EXPECT_FALSE(game::AddLevel(late));
    EXPECT_TRUE(eng::Log::Contains("added after the components were registered"));
    EXPECT_EQ(game::FindLevel("late"), nullptr);
    EXPECT_EQ(game::Levels().size(), 6u);
}

}  // namespace
