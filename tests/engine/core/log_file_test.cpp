// log.txt: a header line for every run, a time stamp on every line, and a size it stays
// under by letting its oldest lines go.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "engine/core/log.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

// Reads the whole file anew on each call, without line ends, so a test sees what has reached the
// disk by then.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Regex for the date, the time to the millisecond and one space, put in front of the text expected
// after it.
const std::string kStamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )";

struct LogFile : ::testing::Test {
    TempDir dir;
    // Must stay below dir, since members are initialised in order of declaration and this one uses
    // it.
    std::filesystem::path file = dir / "log.txt";
    void SetUp() override { eng::Log::SetRunHeader("karanlik test run"); }
    // Log is static, so the file and limit would carry over into later tests; this runs before the
    // temporary folder is destroyed.
    void TearDown() override {
        eng::Log::SetFile({});
        eng::Log::SetFileLimit(eng::Log::kDefaultFileLimit);
    }
};

TEST_F(LogFile, EveryRunStartsWithAHeaderAndEveryLineHasItsTime) {
    // Setting the same file again stands for a new run, which must append: two runs of a header
    // and one warning give four lines.
    for (int run = 0; run < 2; ++run) {
        eng::Log::SetFile(file);
        eng::Log::Warning("run ", run);
    }
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u);
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(
            std::regex_match(lines[2 * run], std::regex(kStamp + "===== karanlik test run =====")))
            << lines[2 * run];
        EXPECT_TRUE(std::regex_match(
            lines[2 * run + 1], std::regex(kStamp + R"(\[warning\] run )" + std::to_string(run))))
            << lines[2 * run + 1];
    }
}

TEST_F(LogFile, StaysUnderItsLimitKeepingTheNewestLines) {
    eng::Log::SetFileLimit(4000);
    eng::Log::SetFile(file);
    // A stamp is 24 characters and the text at least 22, so 500 lines exceed 23,000 bytes, over
    // five times the limit.
    for (int i = 0; i < 500; ++i) eng::Log::Info("line ", i, " of the long run");
    EXPECT_LE(std::filesystem::file_size(file), 4000u);
    const auto lines = Lines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("line 499 of the long run"), std::string::npos);
    EXPECT_TRUE(std::regex_search(lines.front(), std::regex("^" + kStamp)))
        << "a whole line first: " << lines.front();
    eng::Log::SetFile({});

    // A file grown past the limit before (by an older game) is cut when it is opened.
    {
        std::ofstream old(file, std::ios::trunc);
        // Nearly 13,000 bytes, written without the log and so without its limit.
        for (int i = 0; i < 1000; ++i) old << "old line " << i << "\n";
    }
    eng::Log::SetFile(file);
    EXPECT_LE(std::filesystem::file_size(file), 4000u);
    // The header of the new run comes last, so cutting the old lines must not take it along.
    EXPECT_NE(Lines(file).back().find("===== karanlik test run ====="), std::string::npos);
}

}  // namespace
