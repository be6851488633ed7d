// The save store's costs: a changed write (committed at once), an unchanged write (the menu
// saves its quality every frame), and opening a store of 100 keys. For scale, a naive store
// that rewrites a whole prefs file with fsync and rename on every save.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/pref_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "karanlik-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

double g_sqliteMedianUs = 0;
double g_naiveMedianUs = 0;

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
    const fs::path dir = MakeTempDir();
    {
        auto store = eng::PrefStore::Open(dir / "save.db");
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
        g_sqliteMedianUs = Median(us);
        state.counters["median_us"] = g_sqliteMedianUs;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ChangedWrite)->MinTime(1.0);

/// The straightforward alternative: the whole table as text, written to a temporary file,
/// fsynced and renamed over the old one on every save.
class NaiveStore {
public:
    explicit NaiveStore(fs::path file) : file_(std::move(file)) {}
    void SetFloat(const std::string& key, float v) {
        values_[key] = v;
        std::string text;
        for (auto& [k, val] : values_) text += k + "\tfloat\t" + std::to_string(val) + "\n";
        const std::string tmp = file_.string() + ".tmp";
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            std::abort();
        ::fsync(fd);
        ::close(fd);
        std::rename(tmp.c_str(), file_.c_str());
    }

private:
    fs::path file_;
    std::map<std::string, float> values_;
};

void BM_NaiveRewriteWrite(benchmark::State& state) {
    const fs::path dir = MakeTempDir();
    NaiveStore store(dir / "prefs.txt");
    for (int i = 0; i < 30; ++i) store.SetFloat("key" + std::to_string(i), static_cast<float>(i));
    std::vector<double> us;
    float coins = 0;
    for (auto _ : state) {
        coins += 1;
        const auto t0 = Clock::now();
        store.SetFloat("skorcoin", coins);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    g_naiveMedianUs = Median(us);
    state.counters["median_us"] = g_naiveMedianUs;
    fs::remove_all(dir);
}
BENCHMARK(BM_NaiveRewriteWrite)->MinTime(1.0);

void BM_UnchangedWrite(benchmark::State& state) {
    const fs::path dir = MakeTempDir();
    {
        auto store = eng::PrefStore::Open(dir / "save.db");
        FillGameKeys(*store);
        store->SetInt("puanımkalt", 4);
        for (auto _ : state) store->SetInt("puanımkalt", 4);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_UnchangedWrite);

void BM_Open100Keys(benchmark::State& state) {
    const fs::path dir = MakeTempDir();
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
        if (store->size() != 100) state.SkipWithError("store lost keys");
        benchmark::DoNotOptimize(store->GetFloat("key0"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Open100Keys)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_sqliteMedianUs > 0 && g_naiveMedianUs > 0)
        std::printf("changed write, median: store %.1f us, naive rewrite %.1f us, ratio %.1fx\n",
                    g_sqliteMedianUs, g_naiveMedianUs, g_naiveMedianUs / g_sqliteMedianUs);
    return 0;
}
