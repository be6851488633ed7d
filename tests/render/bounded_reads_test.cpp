// Every read bounded by what it reads, not by what a file claims: pictures, sounds, the log
// and maps at their limits and past them, each held to 1 GB of address space (a map, the game
// itself). At the limit the read succeeds; past it, it is refused with a reason and the game
// goes on.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "render/level_map.h"
#include "render/png_file.h"
#include "render/run_window.h"
#include "render/sound_file.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define KARANLIK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARANLIK_UNDER_ASAN 1
#endif
#endif

namespace render {
namespace {

namespace fs = std::filesystem;
constexpr rlim_t kCap = rlim_t{1} << 30;

// The address space this process already has, bytes: a child starts with all of it.
rlim_t AddressSpaceNow() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Runs `body` in a child that may take 1 GB of address space beyond what it starts with (all
// of this test program's, a window's included); its answer, 3 for an exception (out of
// memory), or 128 + the signal that ended it.
int UnderCap(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlim_t cap = AddressSpaceNow() + kCap;
        const rlimit limit{cap, cap};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
        int answer = 3;
        try {
            answer = body();
        } catch (...) {
        }
        _exit(answer);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void WritePng(const fs::path& file, int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 40);
    std::string error;
    ASSERT_TRUE(PngFile::Write(file.string(), image, error)) << error;
}

// A PNG of a few bytes that declares `side` × `side` pixels: its header, an empty image
// chunk and its end.
void WritePngHeader(const fs::path& file, uint32_t side) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    };
    const auto chunk = [&](const char* type, std::vector<unsigned char> data) {
        be32(static_cast<uint32_t>(data.size()));
        const size_t from = b.size();
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), data.begin(), data.end());
        uint32_t crc = 0xffffffffu;  // over the chunk's type and data
        for (size_t i = from; i < b.size(); ++i) {
            crc ^= b[i];
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        be32(~crc);
    };
    std::vector<unsigned char> header;
    for (int k = 0; k < 2; ++k)
        for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<unsigned char>(side >> s));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk("IEND", {});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void WriteWav(const fs::path& file, int rate, double seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<short> block(static_cast<size_t>(rate), 1000);
    for (double done = 0; done < seconds; done += 1.0) {
        const auto n = static_cast<sf_count_t>(std::min(1.0, seconds - done) * rate);
        sf_write_short(f, block.data(), n);
    }
    sf_close(f);
}

struct ReadCase {
    const char* what;
    std::function<void(const fs::path& dir)> make;
    std::function<bool(const fs::path& dir, std::string& error)> read;
    bool readOk;         // at the limit: read; past it: refused
    const char* reason;  // in the refusal
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class BoundedReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BoundedReads, AtTheLimitReadPastItRefusedAndTheGameGoesOn) {
#ifdef KARANLIK_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: run these in a build "
                    "without it (the release preset)";
#endif
    const ReadCase& c = GetParam();
    TempDir dir;
    c.make(dir.path());
    const int answer = UnderCap([&] {
        std::string error;
        const bool ok = c.read(dir.path(), error);
        if (ok != c.readOk) return 1;
        if (!ok && error.find(c.reason) == std::string::npos) return 2;
        eng::Log::Info("read: ", ok ? "yes" : error);  // it logs and goes on
        return 0;
    });
    EXPECT_EQ(answer, 0) << "1: read or refused the wrong way, 2: the reason is not given, "
                            "3: out of memory, above 128: ended by a signal";
}

bool ReadPicture(const fs::path& dir, std::string& error, int maxSide = PngFile::kMaxSide) {
    RgbaImage image;
    return PngFile::Read((dir / "p.png").string(), image, error, maxSide);
}

bool ReadSound(const fs::path& dir, std::string& error) {
    SynthClip clip;
    return LoadSoundFile(dir / "s.wav", clip, error);
}

// The log opened and written on: it ends with what was just written, holds no more than its
// limit, and begins with a whole line of what it kept.
bool OpenLog(const fs::path& dir, std::string& error) {
    eng::Log::SetFile(dir / "log.txt");
    eng::Log::Info("started");
    eng::Log::SetFile({});
    const auto size = fs::file_size(dir / "log.txt");
    std::ifstream in(dir / "log.txt", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string end = "[info] started\n";
    if (size > eng::Log::kDefaultFileLimit)
        error = "not trimmed";
    else if (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end))
        error = "not written on";
    else if (text[0] == 'x' && text.find('\n') != 99)
        error = "a broken first line";
    return error.empty();
}

void LogOf(const fs::path& dir, uintmax_t size) {
    std::ofstream out(dir / "log.txt", std::ios::binary);
    std::string line(99, 'x');
    line += '\n';
    for (uintmax_t n = 0; n + line.size() <= std::min<uintmax_t>(size, 4u << 20); n += line.size())
        out << line;
    out.close();
    fs::resize_file(dir / "log.txt", size);  // past 4 MB, a hole: as large as it says
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedReads,
    ::testing::Values(
        ReadCase{"a picture at the limit", [](auto& d) { WritePng(d / "p.png", 4096, 4096); },
                 [](auto& d, auto& e) { return ReadPicture(d, e); }, true, ""},
        ReadCase{"a picture a pixel past it", [](auto& d) { WritePng(d / "p.png", 4097, 1); },
                 [](auto& d, auto& e) { return ReadPicture(d, e); }, false, "declares 4097 × 1"},
        ReadCase{"a card at its size", [](auto& d) { WritePng(d / "p.png", 320, 320); },
                 [](auto& d, auto& e) { return ReadPicture(d, e, 320); }, true, ""},
        ReadCase{"69 bytes declaring a 20000 × 20000 card",
                 [](auto& d) { WritePngHeader(d / "p.png", 20000); },
                 [](auto& d, auto& e) { return ReadPicture(d, e, 320); }, false,
                 "declares 20000 × 20000"},
        ReadCase{"a sound of 600 s", [](auto& d) { WriteWav(d / "s.wav", 8000, 600); }, ReadSound,
                 true, ""},
        ReadCase{"a sound of 601 s", [](auto& d) { WriteWav(d / "s.wav", 8000, 601); }, ReadSound,
                 false, "at most 600 s"},
        ReadCase{"24 KB of sound at 1 Hz", [](auto& d) { WriteWav(d / "s.wav", 1, 12000); },
                 ReadSound, false, "at 1 Hz"},
        // A log is never refused: past its limit it keeps its newest half, read from its tail.
        ReadCase{"a log at its limit", [](auto& d) { LogOf(d, eng::Log::kDefaultFileLimit); },
                 OpenLog, true, ""},
        ReadCase{"a 10 GB log", [](auto& d) { LogOf(d, uintmax_t{10} << 30); }, OpenLog, true, ""}),
    test_support::CaseName<ReadCase>);

// A map at the largest size is drawn within the cap (the GL driver on one thread: its own
// threads' stacks are not the game's memory); one pixel more is refused before anything.
TEST(BoundedMaps, TheLargestMapIsDrawnWithinTheCapAndALargerOneRefused) {
#ifdef KARANLIK_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: run this in a build "
                    "without it (the release preset)";
#endif
    if (!WindowAvailable()) GTEST_SKIP() << "no display (run under scripts/with-xvfb.sh)";
    TempDir dir;
    const std::string file = (dir / "map.png").string();
    const auto capped = [&](int size) {
        const std::string command = "LP_NUM_THREADS=1 prlimit --as=" + std::to_string(kCap) + " '" +
                                    KARANLIK_BINARY + "' map labirent '" + file + "' --size " +
                                    std::to_string(size) + " 2>&1";
        return test_support::RunCommand(command);
    };
    const auto atLimit = capped(MapOptions::kMaxSize);
    EXPECT_EQ(atLimit.code, 0) << atLimit.out;
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(PngFile::Read(file, image, error)) << error;
    EXPECT_EQ(image.width, MapOptions::kMaxSize);
    const auto past = capped(MapOptions::kMaxSize + 1);
    EXPECT_EQ(past.code, 1) << past.out;
    EXPECT_NE(past.out.find("4097"), std::string::npos) << past.out;
}

}  // namespace
}  // namespace render
