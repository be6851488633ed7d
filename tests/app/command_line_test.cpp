// What the command line answers: usage errors, --version, the language names, and the
// checker's refusals of a wrong content folder or scene name.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/test_support.h"

namespace {
namespace fs = std::filesystem;

// One command line with the answer it must get. The args string becomes part of a shell command
// line, so paths in it carry their own single quotes.
struct CliCase {
    const char* what;
    std::string args;
    int code;
    std::string says;  ///< found in what it printed
};

class CommandLine : public ::testing::TestWithParam<CliCase> {};

// Stderr is folded into stdout, so the expected text is found whichever stream it was printed on.
TEST_P(CommandLine, ExitsWithItsStatusAndSaysWhy) {
    const CliCase& c = GetParam();
    const auto run = test_support::RunKaranlik(c.args + " 2>&1");
    EXPECT_EQ(run.code, c.code) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    // Status 2 marks a usage error, which must be exactly one line: an error followed by a page of
    // help would fail here. Statuses 0 and 1 may print more.
    if (c.code == 2) {
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

// Both paths must be defined above kFolders, whose initialiser uses them: globals in one source
// file are constructed in order of definition.
const fs::path kEmpty = fs::temp_directory_path() / "karanlik-empty-content";
const fs::path kMissing = fs::temp_directory_path() / "karanlik-no-such-content";

// Misuse of the command line exits with 2, a refusal by the checker with 1. A window option is
// refused whether it stands before or after --headless. The expected texts may be fragments: the
// language list is matched only as far as turkish.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CliCase{"unknown option", "--bogus", 2,
                "karanlik: The following argument was not expected: --bogus"},
        CliCase{"bad number", "--seed many", 2, "karanlik: Could not convert: --seed = many"},
        CliCase{"unknown language", "--language klingon", 2,
                "unknown language \"klingon\" (one of english, turkish"},
        CliCase{"a window option headless", "--headless --scene viewer", 2,
                "karanlik: --scene is for the window; it does nothing with --headless"},
        CliCase{"a screenshot headless", "--screenshot x.png --headless", 2,
                "--screenshot is for the window; it does nothing with --headless"},
        CliCase{"a window option with a subcommand", "--free-camera check", 2,
                "--free-camera is for the window; it does nothing with check"},
        CliCase{"a quality for a headless run", "--quality 2 run x.play", 2,
                "--quality is for the window; it does nothing with run"},
        CliCase{"version", "--version", 0, std::string("karanlik ") + KARANLIK_VERSION + "\n"},
        CliCase{"a scene that does not exist", "check nosuchlevel", 1,
                "nosuchlevel: no such scene"},
        CliCase{"a content folder without scenes", "--content '" + kEmpty.string() + "' check", 1,
                "no scene in"},
        CliCase{"a content folder that is missing", "--content '" + kMissing.string() + "' check",
                1, "no such content folder"}),
    test_support::CaseName<CliCase>);

// Letter case does not matter, and a two-letter code works like the name: "Turkish" gives 1 and
// "HI" gives 3. An unknown name gives -1.
TEST(CommandLine, LanguagesByNameOrCodeInTheSettingsPageOrder) {
    const std::pair<const char*, int> cases[] = {{"english", 0},    {"Turkish", 1},  {"ru", 2},
                                                 {"HI", 3},         {"arabic", 4},   {"es", 5},
                                                 {"portuguese", 6}, {"klingon", -1}, {"", -1}};
    for (auto [name, index] : cases) EXPECT_EQ(karanlik::LanguageIndex(name), index) << name;
}

}  // namespace

// The empty folder exists for the whole program; the missing one never does.
static const bool kFolders = [] {
    // This runs during static initialisation, before any test starts. A folder left by an earlier
    // run is no error.
    fs::create_directories(kEmpty / "scenes");
    // The path is the same on every run, so anything left there is cleared first; removing a path
    // that does not exist does not throw.
    fs::remove_all(kMissing);
    return true;
}();
