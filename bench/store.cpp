// The save store's costs: a changed write (committed at once), an unchanged write (the menu
// saves its quality every frame), and opening a store of 100 keys. For scale, a naive store
// that rewrites a whole prefs file and renames it over the old one on every save, compared
// like for like: without fsync against the store as it ships (both survive a crash of the
// game) and with fsync against the store at synchronous=FULL (both survive a power cut).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/main.h"
#include "engine/core/log.h"
#include "engine/platform/pref_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Medians in microseconds, [0] as the game ships (safe from a crash of the game), [1] at full
// durability (safe from a power cut).
double g_sqliteMedianUs[2] = {0, 0};
double g_naiveMedianUs[2] = {0, 0};

double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

/// About the game's real set of keys.
void FillGameKeys(eng::PrefStore& s) {
    for (int i = 0; i < 30; ++i) s.SetFloat("key" + std::to_string(i), static_cast<float>(i));
}

void BM_ChangedWrite(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    const bench::TempDir temp;
    const fs::path& dir = temp.path();
    {
        auto store = eng::PrefStore::Open(dir / "save.db");
        if (store->inMemory() || (full && !store->SetFullDurability())) {
            bench::Fail(state, "the store did not open on disk");
            return;
        }
        FillGameKeys(*store);
        std::vector<double> us;
        us.reserve(1 << 16);
        float coins = 0;
        for (auto _ : state) {
            coins += 1;
            const auto t0 = Clock::now();
            store->SetFloat("skorcoin", coins);
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        g_sqliteMedianUs[full] = Median(us);
        state.counters["median_us"] = g_sqliteMedianUs[full];
    }
    std::string error;
    auto back = eng::PrefStore::Read(dir / "save.db", error);
    if (!back || back->GetFloat("skorcoin") != static_cast<float>(state.iterations()))
        bench::Fail(state, "the last write is not in the file");
}
BENCHMARK(BM_ChangedWrite)->ArgName("full")->Arg(0)->Arg(1)->MinTime(1.0);

/// The straightforward alternative: the whole table as text, written to a temporary file,
/// fsynced and renamed over the old one on every save.
class NaiveStore {
public:
    NaiveStore(fs::path file, bool sync) : file_(std::move(file)), sync_(sync) {}
    /// False when the file could not be written (a full disk, say).
    bool SetFloat(const std::string& key, float v) {
        values_[key] = v;
        std::string text;
        for (auto& [k, val] : values_) text += k + "\tfloat\t" + std::to_string(val) + "\n";
        const std::string tmp = file_.string() + ".tmp";
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ok = (!sync_ || ::fsync(fd) == 0) && ok;
        ok = ::close(fd) == 0 && ok;
        return ok && std::rename(tmp.c_str(), file_.c_str()) == 0;
    }

private:
    fs::path file_;
    bool sync_;
    std::map<std::string, float> values_;
};

void BM_NaiveRewriteWrite(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    const bench::TempDir temp;
    const fs::path& dir = temp.path();
    NaiveStore store(dir / "prefs.txt", full);
    bool written = true;
    for (int i = 0; i < 30; ++i)
        written = store.SetFloat("key" + std::to_string(i), static_cast<float>(i)) && written;
    std::vector<double> us;
    float coins = 0;
    for (auto _ : state) {
        coins += 1;
        const auto t0 = Clock::now();
        written = store.SetFloat("skorcoin", coins) && written;
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    if (!written) return bench::Fail(state, "a write failed");
    g_naiveMedianUs[full] = Median(us);
    state.counters["median_us"] = g_naiveMedianUs[full];
    std::ifstream in(dir / "prefs.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("skorcoin\tfloat\t" + std::to_string(coins)) == std::string::npos)
        bench::Fail(state, "the last write is not in the file");
}
BENCHMARK(BM_NaiveRewriteWrite)->ArgName("fsync")->Arg(0)->Arg(1)->MinTime(1.0);

// Writing the value already stored: a lookup, and nothing for SQLite. A write that reached the
// file, or a store that fell back to memory (where nothing could), fails.
void BM_UnchangedWrite(benchmark::State& state) {
    const bench::TempDir temp;
    const fs::path& dir = temp.path();
    {
        auto store = eng::PrefStore::Open(dir / "save.db");
        if (store->inMemory()) {
            bench::Fail(state, "the store did not open on disk");
        } else {
            FillGameKeys(*store);
            store->SetInt("puanımkalt", 4);
            const int64_t before = store->diskChanges();
            for (auto _ : state) store->SetInt("puanımkalt", 4);
            const int64_t written = store->diskChanges() - before;
            state.counters["rows_written"] = static_cast<double>(written);
            if (written != 0)
                bench::Fail(state, std::to_string(written) + " unchanged writes reached the file");
        }
    }
}
BENCHMARK(BM_UnchangedWrite);

void BM_Open100Keys(benchmark::State& state) {
    const bench::TempDir temp;
    const fs::path& dir = temp.path();
    {
        auto store = eng::PrefStore::Open(dir / "save.db");
        for (int i = 0; i < 100; ++i) {
            const std::string key = "key" + std::to_string(i);
            if (i % 3 == 0)
                store->SetFloat(key, static_cast<float>(i));
            else if (i % 3 == 1)
                store->SetInt(key, i);
            else
                store->SetString(key, "12/23/2026 9:35:58 PM");
        }
    }
    for (auto _ : state) {
        auto store = eng::PrefStore::Open(dir / "save.db");
        if (store->size() != 100) bench::Fail(state, "store lost keys");
        benchmark::DoNotOptimize(store->GetFloat("key0"));
    }
}
BENCHMARK(BM_Open100Keys)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::ErrorWatch display;
    benchmark::RunSpecifiedBenchmarks(&display);
    benchmark::Shutdown();
    const char* kinds[2] = {
        "safe from a crash of the game (store as shipped, rename without fsync)",
        "safe from a power cut (synchronous=FULL, fsync before rename)"};
    for (int i = 0; i < 2; ++i)
        if (g_sqliteMedianUs[i] > 0 && g_naiveMedianUs[i] > 0)
            std::printf(
                "changed write, %s, median: store %.1f us, naive rewrite %.1f us, "
                "naive/store %.1fx\n",
                kinds[i], g_sqliteMedianUs[i], g_naiveMedianUs[i],
                g_naiveMedianUs[i] / g_sqliteMedianUs[i]);
    return bench::Failed() ? 1 : 0;
}
