#pragma once
// What every benchmark program shares: the game's content found wherever the program was
// built, and an exit status that says whether every benchmark's own check held, so a script
// or a test can tell a wrong result from a slow one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/content_root.h"

namespace bench {

/// Set by `Fail`: a benchmark found its result wrong.
inline bool& Failed() {
    static bool failed = false;
    return failed;
}

/// Stops the benchmark with `why` and makes the program exit non-zero. Prefer it to
/// `SkipWithError`: a repetition that fails while others pass is left out of the aggregates
/// the report shows, and would go unseen there.
inline void Fail(benchmark::State& state, const std::string& why) {
    Failed() = true;
    state.SkipWithError(why.c_str());
}

/// The display reporter, passing everything on and noting every run that ended in an error.
class ErrorWatch : public benchmark::BenchmarkReporter {
public:
    ErrorWatch() : inner_(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& context) override { return inner_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) Failed() = true;
        inner_->ReportRuns(runs);
    }
    void Finalize() override { inner_->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> inner_;
};

/// A fresh folder under the temporary folder, removed with all it holds when this goes, so a
/// benchmark that stops early leaves nothing behind either.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "karanlik-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    /// Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

/// Takes `--content=DIR` out of the arguments: where scenes/ and prefabs/ are. Without it, the
/// source tree's content, wherever the program was built.
inline void UseContent(int& argc, char** argv) {
    std::string root = KARANLIK_SOURCE_DIR "/content";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--content=", 10) == 0)
            root = argv[i] + 10;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    eng::SetContentRoot(root);
}

/// Runs the benchmarks the arguments select; 1 when any of them failed its check.
inline int Run(int argc, char** argv) {
    UseContent(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorWatch display;
    benchmark::RunSpecifiedBenchmarks(&display);
    benchmark::Shutdown();
    return Failed() ? 1 : 0;
}

}  // namespace bench

#define KARANLIK_BENCH_MAIN() \
    int main(int argc, char** argv) { return bench::Run(argc, argv); }
