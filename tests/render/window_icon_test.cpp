// The window carries the game's icon, so task bars and window switchers show the launcher's
// picture rather than a generic one.
#include <SDL2/SDL_syswm.h>

#include <cstdio>
#include <string>

#include "tests/render/render_fixture.h"

namespace karanlik {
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

}  // namespace
}  // namespace karanlik
