/*
 * Checks what Settings::Load gives for a good file and how its errors read for a bad one, then how
 * loaded settings feed the quality level. The bad files are the shipped default with one piece of
 * text replaced, written to a TempDir. Settings::Use makes a loaded object the current one, and
 * Quality takes its starting level from there.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/links.h"
#include "engine/platform/quality.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using eng::Settings;

TEST(Settings, TheShippedFileHasEveryKey) {
    std::string error;
    auto s = Settings::Load(Settings::DefaultFile(), error);
    ASSERT_TRUE(s) << error;
    for (const char* name : Settings::kLinkNames) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(eng::Links::Acceptable(s->links.at(name)));
    }
    for (const auto& id : s->adUnitIds) EXPECT_FALSE(id.empty());
    EXPECT_FALSE(s->adKeyword.empty());
    EXPECT_EQ(s->qualityLevel, 2);
}

TEST(Settings, ErrorsNameTheFileAndTheKey) {
    TempDir dir;
    std::ifstream in(Settings::DefaultFile());
    // Reads the whole file: the empty braces make the end-of-stream iterator.
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    // Replaces the first match in a copy, so each case differs from the shipped file in one place.
    // `from` must match that file's text exactly, spacing included.
    auto without = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string content;
        const char* expected;
    };
    // Each expected text is the path of the key at fault. Array indexes count from zero, so
    // `adUnitIds[2]` is the third unit.
    for (const Case& c : {
             Case{"malformed", "{ \"links\": ", "not a valid JSON"},
             Case{"a link", without("\"videoChannel\"", "\"videoChanel\""), "links.videoChannel"},
             Case{"the keyword", without("\"adKeyword\"", "\"keyword\""), "adKeyword"},
             Case{"an ad unit", without("\"karanlik-rewarded-menu\"", "17"), "adUnitIds[2]"},
             Case{"quality out of range", without("\"qualityLevel\": 2", "\"qualityLevel\": 4"),
                  "qualityLevel"},
         }) {
        SCOPED_TRACE(c.name);
        const auto file = dir / "settings.json";
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before Load reads it.
        std::ofstream(file) << c.content;
        std::string error;
        EXPECT_FALSE(Settings::Load(file, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Settings::Load(dir / "absent.json", error));
    EXPECT_NE(error.find("absent.json"), std::string::npos);
}

TEST(Quality, StartsAtTheConfiguredLevelAndRefusesLevelsOutOfRange) {
    std::string error;
    auto s = Settings::Load(Settings::DefaultFile(), error);
    ASSERT_TRUE(s);
    // The shipped level is 2; using 1 shows that the level comes from the settings in use.
    s->qualityLevel = 1;
    Settings::Use(*s);
    EXPECT_EQ(eng::Quality::Level(), 1);
    eng::Quality::Set(3);
    // Levels out of range are ignored, not clamped: clamping -1 would leave 0, but the level stays
    // at 3.
    eng::Quality::Set(4);
    eng::Quality::Set(-1);
    EXPECT_EQ(eng::Quality::Level(), 3);
    eng::Quality::Reset();
    EXPECT_EQ(eng::Quality::Level(), 1);
    EXPECT_EQ(Settings::Current().Link("socialPage"), s->links.at("socialPage"));
    // An unknown name gives an empty string, not an error.
    EXPECT_EQ(Settings::Current().Link("nope"), "");
}

}  // namespace
