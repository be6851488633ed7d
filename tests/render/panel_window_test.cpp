// The hospital in a window with the mouse captured: the task list opens by its key, frees the
// mouse and holds the look; Escape closes it, without pausing, and play captures again.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/setup.h"
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "render_fixture.h"
#include "sdl_events.h"

namespace render {
namespace {

class PanelWindow : public WindowFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(KARANLIK_SOURCE_DIR) / "content" /
                                     "scenes" / "newForest.json"))
            GTEST_SKIP() << "content/scenes/newForest.json does not exist";
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        eng::Prefs::OpenInMemory();
        app_.reset();  // one App at a time: the fixture's goes before the game's
        app_ = karanlik::MakeGameApp();
        ASSERT_TRUE(app_->LoadNow("newForest"));
        Advance(10, 1);
    }
    void Press(SDL_Keycode key, SDL_Scancode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e = sdl_events::Key(type, key);
            e.key.keysym.scancode = code;
            SDL_PushEvent(&e);
            Advance(1, 1);
        }
        Advance(1, 1);  // the capture follows the frame that opened or closed
    }
    void MoveMouse(int dx, int dy) {
        SDL_Event e = sdl_events::Motion(640, 360, dx, dy);
        SDL_PushEvent(&e);
        Advance(3, 1);
    }
    bool Captured() const {
        return front_->input().captured() && SDL_GetRelativeMouseMode() == SDL_TRUE;
    }
    bool TasksShown() { return app_->scene()->Find("/Canvas/gorevlerpanel")->activeInHierarchy(); }
    bool PauseShown() { return app_->scene()->Find("/Canvas/durdurmaui")->activeInHierarchy(); }
    glm::quat Look() { return eng::Camera::Main(*app_->scene())->transform().rotation(); }
};

TEST_F(PanelWindow, TheTaskListOpensByItsKeyFreesTheMouseAndEscapeClosesIt) {
    // The list is up as the level begins; Escape closes it rather than pausing.
    if (TasksShown()) Press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(TasksShown());
    ASSERT_FALSE(PauseShown());
    ASSERT_TRUE(Captured()) << "play captures the mouse";
    const glm::quat playing = Look();
    MoveMouse(200, 80);
    ASSERT_LT(glm::dot(playing, Look()), 0.99999f) << "in play the captured mouse looks";

    Press(SDLK_t, SDL_SCANCODE_T);
    ASSERT_TRUE(TasksShown());
    EXPECT_FALSE(front_->input().captured());
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    const glm::quat before = Look();
    MoveMouse(200, 80);
    const glm::quat after = Look();
    EXPECT_FLOAT_EQ(glm::dot(before, after), 1.0f) << "the look is held while the list is up";

    Press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(TasksShown());
    EXPECT_FALSE(PauseShown()) << "Escape closed the list and did not pause";
    EXPECT_EQ(eng::Time::scale, 1.0f);
    EXPECT_TRUE(Captured());

    Press(SDLK_t, SDL_SCANCODE_T);
    ASSERT_TRUE(TasksShown());
    Press(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_FALSE(TasksShown()) << "Enter closes it too";
    EXPECT_FALSE(PauseShown());
}

TEST_F(PanelWindow, EscapeWithNoPanelUpStillPauses) {
    if (TasksShown()) Press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    Press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(PauseShown());
    EXPECT_FALSE(front_->input().captured());
}

}  // namespace
}  // namespace render
