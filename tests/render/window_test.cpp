// The window fits its desktop: it carries the game's icon, so task bars and window switchers
// show the launcher's picture, and it never opens larger than the screen's usable area.
#include "render/window.h"

#include <cstdio>
#include <string>

#include "tests/render/render_fixture.h"

// After the engine's headers: the window system's (X11's) macros, None among them, would break
// the engine's names.
// clang-format off
#include <SDL2/SDL_syswm.h>
// clang-format on

namespace render {
namespace {

class WindowIcon : public WindowFixture {};

TEST_F(WindowIcon, TheWindowShowsTheLaunchersPicture) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(front_->window().sdl(), &info)) << SDL_GetError();
    if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not an X11 window";
    const std::string cmd =
        "xprop -id " + std::to_string(info.info.x11.window) + " _NET_WM_ICON 2>&1 | head -c 200";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string said;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) said.append(buf, n);
    pclose(p);
    EXPECT_NE(said.find("Icon (128 x 128)"), std::string::npos) << said;
}

TEST(WindowSize, AWindowLargerThanTheScreenIsShrunkToFitKeepingItsShape) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display (run under scripts/with-xvfb.sh)";
    Window window;
    std::string error;
    ASSERT_TRUE(window.Open("Karanlık", 3200, 1800, error)) << error;
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window.sdl()), &usable), 0);
    const int w = window.windowWidth(), h = window.windowHeight();
    EXPECT_LE(w, usable.w);
    EXPECT_LE(h, usable.h);
    EXPECT_GT(w, usable.w / 2);
    EXPECT_NEAR(static_cast<double>(w) / h, 16.0 / 9.0, 0.01);
}

}  // namespace
}  // namespace render
