// The maze in a window: Escape opens the pause menu and frees the mouse, Escape again resumes
// and captures it; a focus loss pauses too.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/setup.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "render_fixture.h"

namespace render {
namespace {

class PauseWindow : public WindowFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(KARANLIK_SOURCE_DIR) / "content" /
                                     "scenes" / "labirent.json"))
            GTEST_SKIP() << "content/scenes/labirent.json does not exist";
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        eng::Prefs::OpenInMemory();
        app_.reset();  // one App at a time: the fixture's goes before the game's
        app_ = karanlik::MakeGameApp();
        ASSERT_TRUE(app_->LoadNow("labirent"));
        Step(10);
    }
    void Step(int frames) { Advance(frames, 1); }
    void PressEscape() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
            Step(1);
        }
        Step(1);  // the capture follows the frame that paused
    }
    bool Captured() const {
        return front_->input().captured() && SDL_GetRelativeMouseMode() == SDL_TRUE;
    }
    bool MenuShown() { return app_->scene()->Find("/Canvas/durdurmaui")->activeInHierarchy(); }
};

TEST_F(PauseWindow, EscapeShowsThePauseMenuAndFreesTheMouseAndAgainResumes) {
    ASSERT_TRUE(Captured()) << "play captures the mouse";
    PressEscape();
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(eng::Time::scale, 0.0f);
    EXPECT_FALSE(front_->input().captured());
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    PressEscape();
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(eng::Time::scale, 1.0f);
    EXPECT_TRUE(Captured());
}

TEST_F(PauseWindow, LosingTheFocusPausesAndFreesTheMouse) {
    ASSERT_TRUE(Captured());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(front_->window().sdl());
    // The mark that lets this event through the fixture's filter, which drops other focus losses
    // as they are pushed.
    e.window.data1 = kTestFocusLoss;
    SDL_PushEvent(&e);
    Step(3);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(eng::Time::scale, 0.0f);
    EXPECT_FALSE(front_->input().captured());
}

}  // namespace
}  // namespace render
