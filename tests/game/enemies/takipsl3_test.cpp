// The creature in the real maze: which animator it drives, when the walk animation starts,
// and which patrol points it may draw.
#include "game/enemies/takipsl3.h"

#include <gtest/gtest.h>

#include <set>

#include "app/setup.h"
#include "engine/anim/animator.h"
#include "engine/anim/figure_pose.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "game/progress/slendermankayt.h"
#include "tests/fresh_start.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class CreatureTest : public test_support::FreshEngine {
protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        FreshEngine::SetUp();
        eng::Random::Seed(0);
        app_ = karanlik::MakeGameApp();
        ASSERT_TRUE(app_->LoadNow("labirent"));
        creature_ = app_->scene()->FindComponent<game::takipsl3>();
        ASSERT_NE(creature_, nullptr);
        // Keep the player out of every radius.
        creature_->mesafe2 = 0;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) app_->Frame(kFrame);
    }
    eng::Animator& Look(int k) { return *creature_->slenderanimators[static_cast<size_t>(k)]; }

    std::unique_ptr<eng::App> app_;
    game::takipsl3* creature_ = nullptr;
};

TEST_F(CreatureTest, WalksHalfASecondAfterSettingOff) {
    Run(0.95);
    EXPECT_FALSE(Look(0).GetBool("IsWalking"));
    Run(0.1);  // the re-target at 1 s sends it off
    EXPECT_FALSE(Look(0).GetBool("IsWalking"));
    Run(0.4);
    EXPECT_FALSE(Look(0).GetBool("IsWalking"));
    Run(0.1);
    EXPECT_TRUE(Look(0).GetBool("IsWalking"));
}

TEST_F(CreatureTest, DrivesOnlyTheChosenLook) {
    // The level's start reads the choice from the store; set it there by choosing in memory
    // and reloading with the static already in place.
    game::slendermankayt::slenderman_secili = 3;
    game::slendermankayt::KaydetSlendermanSecme();
    ASSERT_TRUE(app_->LoadNow("labirent"));
    creature_ = app_->scene()->FindComponent<game::takipsl3>();
    creature_->mesafe2 = 0;
    Run(1.6);
    EXPECT_TRUE(Look(3).GetBool("IsWalking"));
    for (int k : {0, 1, 2, 4}) EXPECT_FALSE(Look(k).GetBool("IsWalking")) << "look " << k;
    // The catch: only look 3 screams.
    eng::Object* player = app_->scene()->Find("/Player");
    player->transform.SetPosition(creature_->transform().position() + glm::vec3(2, 0, 0));
    Run(kFrame);
    EXPECT_TRUE(Look(3).GetBool("IsScream"));
    for (int k : {0, 1, 2, 4}) EXPECT_FALSE(Look(k).GetBool("IsScream")) << "look " << k;
    game::slendermankayt::slenderman_secili = 0;
    game::slendermankayt::KaydetSlendermanSecme();
}

// The renderer reads no animator: every look tells it, through its FigurePose, that it hunts
// and how the chase has it posed, the same as its animator's parameters all the way.
TEST_F(CreatureTest, PublishesItsPoseForTheRendererAsItsAnimatorHasIt) {
    const auto pose = [&](int k) -> const eng::FigurePose& {
        const eng::FigurePose* p = Look(k).object().GetComponent<eng::FigurePose>();
        EXPECT_NE(p, nullptr) << "look " << k;
        static const eng::FigurePose kNone;
        return p ? *p : kNone;
    };
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(pose(k).hunter) << "look " << k;
        EXPECT_TRUE(pose(k).posed) << "look " << k;
    }
    const auto same = [&](const char* when) {
        EXPECT_EQ(pose(0).walking, Look(0).GetBool("IsWalking")) << when;
        EXPECT_EQ(pose(0).running, Look(0).GetBool("IsRunning")) << when;
        EXPECT_EQ(pose(0).screaming, Look(0).GetBool("IsScream")) << when;
    };
    Run(1.6);
    EXPECT_TRUE(pose(0).walking);
    same("walking off");
    creature_->mesafe2 = 15;
    eng::Object* player = app_->scene()->Find("/Player");
    player->transform.SetPosition(creature_->transform().position() + glm::vec3(8, 0, 0));
    Run(kFrame);
    EXPECT_TRUE(pose(0).running);
    same("the chase");
    player->transform.SetPosition(creature_->transform().position() + glm::vec3(2, 0, 0));
    Run(kFrame);
    EXPECT_TRUE(pose(0).screaming);
    EXPECT_FALSE(pose(0).running);
    same("the catch");
    Run(7.1);
    EXPECT_FALSE(pose(0).screaming);
    same("the death screen");
}

TEST_F(CreatureTest, PointFiveAloneIsNeverDrawn) {
    creature_->Target6.Reset();
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) {
        creature_->timer = static_cast<float>(creature_->newtarget);
        Run(kFrame);
        drawn.insert(static_cast<int>(creature_->s));
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(CreatureTest, BothExtraPointsJoinTheDraw) {
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) {
        creature_->timer = static_cast<float>(creature_->newtarget);
        Run(kFrame);
        drawn.insert(static_cast<int>(creature_->s));
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
