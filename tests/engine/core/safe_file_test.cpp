#include "engine/core/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/engine/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::SafeFile::ReadAll;

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What stands at a name in the folder, and whether it is read (as the folder's own file, and
// as a content file, where links are the installer's business).
TEST(SafeFile, ReadsRegularFilesAndRefusesTheRestWithoutWaiting) {
    TempDir dir;
    const fs::path folder = dir / "data", outside = dir / "outside.txt";
    fs::create_directories(folder / "sub");
    fs::create_directories(dir / "elsewhere");
    std::ofstream(outside) << "outside";
    std::ofstream(folder / "real.txt") << "real";
    std::ofstream(dir / "elsewhere" / "x.txt") << "far";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool inFolder, asContent;  // read with `within` the folder, and without
    };
    const Case cases[] = {
        {"a regular file", [](auto& at) { std::ofstream(at) << "kept"; }, true, true},
        {"a FIFO", [](auto& at) { mkfifo(at.c_str(), 0600); }, false, false},
        {"a directory", [](auto& at) { fs::create_directory(at); }, false, false},
        {"a link inside", [&](auto& at) { fs::create_symlink(folder / "real.txt", at); }, true,
         true},
        {"a link out", [&](auto& at) { fs::create_symlink(outside, at); }, false, true},
        {"a link to nowhere", [&](auto& at) { fs::create_symlink(dir / "none", at); }, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path at = folder / "entry";
        std::error_code ec;
        fs::remove_all(at, ec);
        c.make(at);
        std::string out, error;
        EXPECT_EQ(ReadAll(at, out, error, 1000, folder), c.inFolder) << error;
        EXPECT_EQ(ReadAll(at, out, error, 1000), c.asContent) << error;
    }
    // A folder on the way that leads out counts as a link out.
    fs::create_directory_symlink(dir / "elsewhere", folder / "away");
    std::string out, error;
    EXPECT_FALSE(ReadAll(folder / "away" / "x.txt", out, error, 1000, folder));
    EXPECT_NE(error.find("link out"), std::string::npos) << error;
    // Larger than asked for: refused.
    EXPECT_FALSE(ReadAll(folder / "real.txt", out, error, 3));
    EXPECT_TRUE(ReadAll(folder / "real.txt", out, error, 4));
    EXPECT_EQ(out, "real");
}

TEST(SafeFile, WritesReplaceWhatStandsAtTheNameNeverWritingThroughIt) {
    TempDir dir;
    const fs::path outside = dir / "outside.txt";
    std::ofstream(outside) << "outside";
    std::string error;
    // A link at the name, and one at its .part.
    fs::create_symlink(outside, dir / "file");
    fs::create_symlink(outside, dir / "file.part");
    ASSERT_TRUE(eng::SafeFile::WriteAll(dir / "file", "new", error)) << error;
    EXPECT_EQ(Text(outside), "outside");
    EXPECT_FALSE(fs::is_symlink(dir / "file"));
    EXPECT_EQ(Text(dir / "file"), "new");
    EXPECT_FALSE(fs::exists(dir / "file.part"));
    // A FIFO at the .part is replaced; a directory there refuses the write.
    mkfifo((dir / "file.part").c_str(), 0600);
    EXPECT_TRUE(eng::SafeFile::WriteAll(dir / "file", "newer", error)) << error;
    EXPECT_EQ(Text(dir / "file"), "newer");
    fs::create_directory(dir / "file.part");
    EXPECT_FALSE(eng::SafeFile::WriteAll(dir / "file", "newest", error));
    EXPECT_EQ(Text(dir / "file"), "newer");
    // A folder of the game's that is a link is not used.
    fs::create_directory_symlink(dir.path(), dir / "cards");
    EXPECT_NE(eng::SafeFile::PrepareFolder(dir / "cards"), "");
    EXPECT_EQ(eng::SafeFile::PrepareFolder(dir / "a" / "b"), "");
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
}

}  // namespace
