// F11 in a window the player has resized: fullscreen and back, the drawn size follows the
// window each way and the size to come back to stays the player's.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/platform/prefs.h"
#include "engine/platform/view_settings.h"
#include "render_fixture.h"
#include "sdl_events.h"

namespace render {
namespace {

class FullscreenWindow : public WindowFixture {
protected:
    void PressF11() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e = sdl_events::Key(type, SDLK_F11);
            SDL_PushEvent(&e);
            Settle();
        }
    }
    // The window manager answers in its own time.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            SDL_Delay(10);
            Advance(1, 1);
        }
    }
    void ExpectInStep() {
        EXPECT_EQ(eng::Screen::width, front_->window().width());
        EXPECT_EQ(eng::Screen::height, front_->window().height());
    }
};

TEST_F(FullscreenWindow, F11AfterAResizeKeepsTheDrawnSizeAndTheWindowInStep) {
    eng::Prefs::OpenInMemory();
    eng::ViewSettings::fullscreen = 0;
    SDL_SetWindowSize(front_->window().sdl(), 900, 500);
    Settle();
    ASSERT_EQ(front_->window().windowWidth(), 900) << "the display would not resize the window";
    ExpectInStep();
    PressF11();
    EXPECT_TRUE(front_->window().fullscreen());
    ExpectInStep();
    PressF11();
    EXPECT_FALSE(front_->window().fullscreen());
    Settle();
    ExpectInStep();
    EXPECT_EQ(front_->window().windowWidth(), 900);
    EXPECT_EQ(front_->window().windowHeight(), 500);
    EXPECT_EQ(eng::ViewSettings::windowWidth, 900);
    EXPECT_EQ(eng::ViewSettings::windowHeight, 500);
}

}  // namespace
}  // namespace render
