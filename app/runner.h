#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/script.h"
#include "engine/core/app.h"
#include "engine/core/log.h"

namespace karanlik {

/// Watches a run as it goes (the demo's narrative).
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void ScriptStarted(const std::string& /*file*/) {}
    /// After every frame and every command; `seconds` of real time since the script began.
    virtual void Step(eng::App& /*app*/, double /*seconds*/) {}
    /// Each line the game logs, as it arrives.
    virtual void Logged(const eng::Log::Line& /*line*/, double /*seconds*/) {}
    /// After the script's last command.
    virtual void ScriptEnded() {}
};

/// Passes and fails of one or more scripts.
struct RunTally {
    int passed = 0;
    int failed = 0;
    bool syntaxError = false;  ///< a script did not parse or could not be read

    RunTally& operator+=(const RunTally& o) {
        passed += o.passed;
        failed += o.failed;
        syntaxError = syntaxError || o.syntaxError;
        return *this;
    }
    /// 0 when nothing failed, 2 after a syntax error, else 1.
    int ExitStatus() const { return syntaxError ? 2 : failed > 0 ? 1 : 0; }
};

/// How long a script may run before it is stopped, as a failure, so that a script waiting
/// for something that never comes ends instead of hanging.
struct ScriptLimits {
    /// Game time: the real seconds the runner advances, whatever the time scale (a paused
    /// game's waits still count).
    double gameSeconds = 3600;
    /// Wall-clock seconds the script has taken.
    double wallSeconds = 60;
};

/// Runs play scripts against one App, headless: frames of 1/60 s (or as `frames N at
/// SECONDS` says), a line at a time. Prints `FILE:LINE: …` for every failed line and nothing
/// for a passing check.
class ScriptRunner {
public:
    /// Real time per frame.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    ScriptRunner(eng::App& app, std::ostream& out);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;
    ~ScriptRunner();

    void SetObserver(RunObserver* observer) { observer_ = observer; }
    void SetLimits(const ScriptLimits& limits);

    /// Runs every command of `script`; failed lines do not stop it.
    RunTally Run(const Script& script);
    /// Parses and runs; a syntax error is printed as `FILE:LINE:COL: …` and nothing runs.
    RunTally RunText(const std::string& file, const std::string& text);

    /// Real seconds the script has run.
    double seconds() const { return frames_ * kFrameSeconds + otherSeconds_; }

private:
    friend class CommandRunner;
    std::unique_ptr<CommandRunner> impl_;
    RunObserver* observer_ = nullptr;
    long long frames_ = 0;     ///< of kFrameSeconds
    double otherSeconds_ = 0;  ///< in frames of other lengths
};

/// How `karanlik run` runs its files.
struct RunOptions {
    /// Every script uses this data directory instead of a fresh temporary one.
    std::optional<std::filesystem::path> dataDir;
    /// Echo the game's log to stderr.
    bool echoLog = false;
    RunObserver* observer = nullptr;
    ScriptLimits limits;
    /// Builds each script's App; the game's own (`MakeGameApp`) when empty.
    std::function<std::unique_ptr<eng::App>()> makeApp;
};

/// `karanlik run FILE…`: each script on a new App, statics reset, seeded with 0 and with
/// its own data directory; prints the failures, then `N passed, N failed`.
/// Returns the exit status (RunTally::ExitStatus).
int RunScriptFiles(const std::vector<std::string>& files, const RunOptions& options,
                   std::ostream& out);

/// The demo's storyteller: prints scene loads, coin and objective-counter changes, panels of
/// a canvas shown and hidden, and the game's errors, each with the run's time.
std::unique_ptr<RunObserver> MakeNarrator(std::ostream& out);

/// `karanlik demo`: runs content/demo/typical-run.play and prints what happens in it (scene
/// loads, coins, objective counters, screens shown), then the tally. Returns the exit status.
int RunDemo(std::ostream& out, const std::optional<std::filesystem::path>& dataDir = std::nullopt);

/// Formats a number as the runner prints it: whole numbers without a point, floats in the
/// shortest form that reads back as the same float.
std::string FormatNumber(double value, bool isFloat);

}  // namespace karanlik
