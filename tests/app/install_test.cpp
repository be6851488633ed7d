// An installed game stands on its own: `cmake --install` into a fresh prefix, and the
// installed binary, started from an unrelated directory, finds its content beside itself
// and plays the demo through headless.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {
namespace fs = std::filesystem;

TEST(Install, TheInstalledGamePlaysTheDemoFromAnotherDirectory) {
    TempDir prefix, elsewhere, data;
    const std::string install = std::string("cmake --install '") + KARANLIK_BUILD_DIR +
                                "' --strip" + " --prefix '" + prefix.path().string() +
                                "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    for (const char* file :
         {"bin/karanlik", "share/karanlik/content/scenes/labirent.json",
          "share/karanlik/content/demo/typical-run.play", "share/karanlik/content/settings.json",
          "share/applications/karanlik.desktop", "share/icons/hicolor/scalable/apps/karanlik.svg",
          "share/icons/hicolor/48x48/apps/karanlik.png",
          "share/icons/hicolor/128x128/apps/karanlik.png",
          "share/icons/hicolor/256x256/apps/karanlik.png",
          "share/metainfo/org.karanlik.Karanlik.metainfo.xml", "share/man/man6/karanlik.6"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    // fontconfig finds the system's DejaVu Sans; the install brings no copy of its own.
    EXPECT_FALSE(fs::exists(prefix / "share/karanlik/fonts/DejaVuSans.ttf"));

    // The desktop's own checkers take the launcher and the software-centre entry as they are.
    const auto validate = [&](const std::string& tool, const std::string& file) {
        const std::string cmd = tool + " '" + (prefix / file).string() + "' 2>&1";
        const auto said = test_support::RunCommand(cmd);
        EXPECT_EQ(said.status, 0) << cmd << "\n" << said.out;
    };
    validate("desktop-file-validate", "share/applications/karanlik.desktop");
    validate("appstreamcli validate --no-net", "share/metainfo/org.karanlik.Karanlik.metainfo.xml");

    const std::string run = "cd '" + elsewhere.path().string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                            (prefix / "bin/karanlik").string() + "' --data-dir '" +
                            data.path().string() + "' 2>/dev/null";
    const auto played = test_support::RunCommand(run);
    ASSERT_NE(played.status, -1);
    const std::string& out = played.out;
    EXPECT_EQ(played.status, 0) << out;
    EXPECT_NE(out.find(" passed, 0 failed\n"), std::string::npos) << out;

    // The run's header names the content it found: the installed one.
    std::ifstream log(data / "log.txt");
    std::string header;
    std::getline(log, header);
    EXPECT_NE(header.find("===== karanlik "), std::string::npos) << header;
    EXPECT_NE(header.find("content " + (prefix / "share/karanlik/content").string()),
              std::string::npos)
        << header;
}

}  // namespace
