// The data folder as a hostile place: whatever stands at the name of a file the game reads or
// writes there (a FIFO, a link to a file outside, a directory, a device), the game starts at
// once and nothing outside the folder changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A floor and a creature on it: a navigation mesh is built and kept in navmesh/.
constexpr const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.1, 0], "collider": {"type": "box", "size": [12, 0.2, 12]}},
  {"name": "Creature", "position": [0, 0, 0], "components": [{"type": "NavAgent", "speed": 2}]}
]})";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class Kind { Fifo, LinkOut, Directory, Device };
const char* Name(Kind k) {
    switch (k) {
        case Kind::Fifo:
            return "a FIFO";
        case Kind::LinkOut:
            return "a link out";
        case Kind::Directory:
            return "a directory";
        case Kind::Device:
            return "a device";
    }
    return "?";
}

// Puts `kind` at `at`; false when this machine will not let it be made (a device, not root).
bool Plant(Kind kind, const fs::path& at, const fs::path& outside) {
    std::error_code ec;
    fs::remove_all(at, ec);
    switch (kind) {
        case Kind::Fifo:
            return mkfifo(at.c_str(), 0600) == 0;
        case Kind::LinkOut:
            return symlink(outside.c_str(), at.c_str()) == 0;
        case Kind::Directory:
            fs::create_directory(at);
            std::ofstream(at / "inside") << "x";
            return true;
        case Kind::Device:  // the null device's numbers: harmless if it were opened
            return mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    }
    return false;
}

TEST(HostileDataFolder, EveryEntryKindAtEveryNameLeavesTheGameStartingAndTheOutsideAlone) {
    TempDir dir;
    const fs::path content = dir / "content", data = dir / "data";
    fs::create_directories(content / "scenes");
    fs::copy_file(fs::path(KARANLIK_SOURCE_DIR) / "tests/fixtures/scenes/sounds.json",
                  content / "sounds.json");
    std::ofstream(content / "scenes" / "floor.json") << kScene;
    std::ofstream(dir / "floor.play") << "scene floor\nframes 3\n";
    const std::string run = "--content '" + content.string() + "' --data-dir '" + data.string() +
                            "' run '" + (dir / "floor.play").string() + "' 2>&1";
    // A first run names the cache file.
    ASSERT_EQ(test_support::RunKaranlik(run).code, 0);
    fs::path mesh;
    for (const auto& e : fs::directory_iterator(data / "navmesh")) mesh = e.path();
    ASSERT_FALSE(mesh.empty());
    fs::path part = mesh;
    part += ".part";

    const fs::path outside = dir / "outside.txt";
    const std::string kept = "the player's own file, not the game's\n";
    struct Entry {
        const char* what;
        fs::path at;
    };
    const Entry entries[] = {
        {"log.txt", data / "log.txt"}, {"the navigation cache file", mesh}, {"its .part", part}};
    std::printf("%-28s %-12s %s\n", "entry", "as", "seconds to the end of the run");
    for (const Entry& e : entries)
        for (Kind kind : {Kind::Fifo, Kind::LinkOut, Kind::Directory, Kind::Device}) {
            SCOPED_TRACE(std::string(e.what) + " as " + Name(kind));
            std::ofstream(outside) << kept;
            const auto before = fs::last_write_time(outside);
            if (!Plant(kind, e.at, outside)) {
                std::printf("%-28s %-12s cannot be made here\n", e.what, Name(kind));
                continue;
            }
            const auto start = Clock::now();
            // The hang guard: a FIFO opened for reading would wait forever.
            const auto r = test_support::RunCommand("timeout -s KILL 20 '" +
                                                    std::string(KARANLIK_BINARY) + "' " + run);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::printf("%-28s %-12s %.2f\n", e.what, Name(kind), seconds);
            EXPECT_EQ(r.code, 0) << r.out;
            EXPECT_LT(seconds, 3.0);
            EXPECT_EQ(ReadText(outside), kept);
            EXPECT_EQ(fs::last_write_time(outside), before);
            std::error_code ec;
            fs::remove_all(e.at, ec);
        }
}

}  // namespace
