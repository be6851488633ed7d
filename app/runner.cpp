/*
 * Runs parsed play scripts line by line against an eng::App, moving game time on in frames and
 * counting passes and failures. ScriptRunner is a thin front over CommandRunner: Run hands each
 * command to RunLine, which executes it, reports the outcome, then drains the log and steps the
 * observer. Time moves through Frames and Frame, and a limit that would be passed is recorded in
 * the shared string stopped, which ends the run. RunScriptFiles reads and parses each file, then
 * builds a new App and ScriptRunner for it, and the summed tallies give the exit status.
 */
#include "app/runner.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/runner_context.h"
#include "app/setup.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/reflect.h"
#include "game/levels/free_camera_mode.h"

namespace karanlik {
using json = nlohmann::json;

namespace {
void ReportSyntaxError(std::ostream& out, const std::string& file, const SyntaxError& err) {
    out << file << ':' << err.line << ':' << err.column << ": syntax error: " << err.message
        << '\n';
}
}  // namespace

// --- frames and the log --------------------------------------------------------------

void CommandRunner::DrainLog() {
    auto& history = eng::Log::History();
    if (history.empty()) return;
    for (const auto& line : history) {
        if (self.observer_) self.observer_->Logged(line, self.seconds());
        // The cap bounds memory when a script logs heavily. Past 500000 lines the observer still
        // hears each new one, but LastError and LoggedLine can no longer find them.
        if (log.size() < 500000) log.push_back(line);
    }
    eng::Log::ClearHistory();
}

// Advances the game by one frame unless a limit stands in the way. The clock moves before the log
// is drained, and the log is drained before Step, so the observer gets a frame's log lines stamped
// with the time at its end and before it looks at the App.
void CommandRunner::Frame(double seconds) {
    if (!stopped.empty()) return;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
    // Tested only when a frame is about to begin, so a slow frame is not interrupted, and a
    // command that runs no frames is not timed here.
    if (wall.count() > limits.wallSeconds) {
        stopped = "stopped: the script ran longer than " + FormatNumber(limits.wallSeconds, false) +
                  " s of wall time";
        return;
    }
    if (!WithinGameTime(seconds)) return;
    app.Frame(seconds);
    // Frames of exactly kFrameSeconds are counted as an integer, so seconds() multiplies once
    // instead of piling up the rounding of many additions: 216000 frames give 3600 s. Other
    // lengths are summed.
    if (seconds == kFrameSeconds)
        ++self.frames_;
    else
        self.otherSeconds_ += seconds;
    bind::AdvanceClock(seconds);
    DrainLog();
    if (self.observer_) self.observer_->Step(app, self.seconds());
}

void CommandRunner::Frames(double n, double seconds) {
    // A wait past the limit stops at once rather than first running up to it.
    if (!WithinGameTime(n * seconds)) return;
    // The cast drops a fraction, so 2.9 runs two frames. The loop looks at stopped each time round
    // because Frame may reach the wall-clock limit partway.
    const auto count = static_cast<long long>(n);
    for (long long i = 0; i < count && stopped.empty(); ++i) Frame(seconds);
}

// Asks whether this many more seconds still fit, and records the stop when they do not. The 1e-9
// absorbs rounding so that a script may run right up to its limit: with 3600 s allowed and 3590 s
// gone, a wait of 10 s passes and one of 11 s stops the script.
bool CommandRunner::WithinGameTime(double seconds) {
    if (!stopped.empty()) return false;
    if (self.seconds() + seconds <= limits.gameSeconds + 1e-9) return true;
    stopped = "stopped: waiting here would take the script past " +
              FormatNumber(limits.gameSeconds, false) + " s of game time";
    return false;
}

// Rounds to the nearest whole frame of 1/60 s: 0.5 s gives 30, 0.02 s gives 1.2 and so 1, and
// 0.008 s gives 0.48 and so no frame at all.
double CommandRunner::FramesFor(double seconds) { return std::round(seconds / kFrameSeconds); }

// Draining first brings in what was logged since the last frame. The search runs backwards, so the
// newest error wins; an empty string means there was none.
std::string CommandRunner::LastError() {
    DrainLog();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->level == eng::LogLevel::Error) return it->text;
    return "";
}

const eng::Log::Line* CommandRunner::LoggedLine(const std::string& text) {
    DrainLog();
    for (const auto& line : log)
        if (line.text.find(text) != std::string::npos) return &line;
    return nullptr;
}

// --- what a line names ---------------------------------------------------------------

Selection CommandRunner::Select(const Selector& s, bool one) {
    // current is the object that $ names: set by RunLine inside an each block, null outside one.
    return SelectObjects(app.scene(), current, s, one);
}

// Sets o only on success. It relies on a selection without an error holding at least one object,
// since objects[0] is read with no further test.
Outcome CommandRunner::One(const Selector& s, eng::Object*& o) {
    Selection sel = Select(s, true);
    if (!sel.error.empty()) return Outcome::Fail(sel.error);
    o = sel.objects[0];
    return Outcome::Pass();
}

CommandRunner::Member CommandRunner::ComponentOn(eng::Object& o, const std::string& type) {
    Member m;
    m.info = eng::Registry::Get().Find(type);
    for (auto& c : o.components())
        if (c->type().Answers(type) && c->alive()) {
            m.component = c.get();
            break;
        }
    // A missing component is reported ahead of an unregistered type. An empty error therefore
    // means that both component and info are set.
    if (!m.component)
        m.error = o.path() + " has no " + type;
    else if (!m.info)
        m.error = type + " is not a registered component (no fields known)";
    return m;
}

CommandRunner::Member CommandRunner::FieldOn(eng::Object& o, const std::string& type,
                                             const std::string& member) {
    Member m = ComponentOn(o, type);
    // The test of error must come first: info may be null when ComponentOn has failed.
    if (m.error.empty() && !(m.field = m.info->FindField(member)))
        m.error = type + " has no field " + member;
    return m;
}

// Null means error has been filled in, with a different message for an unknown type and for an
// unknown static.
const eng::StaticInfo* CommandRunner::FindStatic(const std::string& type, const std::string& name,
                                                 std::string& error) {
    const eng::ClassInfo* info = eng::Registry::Get().Find(type);
    if (!info) {
        error = "unknown component type " + type;
        return nullptr;
    }
    const eng::StaticInfo* st = info->FindStatic(name);
    if (!st) error = type + " has no static " + name;
    return st;
}

std::optional<json> CommandRunner::StaticValue(const std::string& type, const std::string& name,
                                               std::string& error) {
    const eng::StaticInfo* st = FindStatic(type, name, error);
    if (!st) return std::nullopt;
    return st->get();
}

// One token gives a plain value, several give an array. An unquoted selector becomes the path of
// the object it names, while a quoted "@x" or a lone @ stays a literal. After a failure the result
// holds null in that place, so callers must look at error before using it.
json CommandRunner::ValueFromTokens(const std::vector<ScriptToken>& tokens, std::string& error) {
    auto one = [&](const ScriptToken& t) -> json {
        if (!t.quoted && ((t.text.size() > 1 && t.text[0] == '@') || t.text == "$")) {
            Selector s;
            if (auto e = ParseSelector(t, s); !e.empty()) {
                error = e;
                return nullptr;
            }
            Selection sel = Select(s, true);
            if (!sel.error.empty()) {
                error = sel.error;
                return nullptr;
            }
            return sel.objects[0]->path();
        }
        return TokenToJson(t);
    };
    if (tokens.size() == 1) return one(tokens[0]);
    json arr = json::array();
    for (const auto& t : tokens) arr.push_back(one(t));
    return arr;
}

// An array must match token by token and have the same length, so two tokens never match three
// elements. Anything else takes exactly one token.
bool CommandRunner::Matches(const json& actual, const std::vector<ScriptToken>& expected,
                            const std::optional<double>& tol) {
    if (actual.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!TokenMatches(actual[i], expected[i], tol)) return false;
        return true;
    }
    if (expected.size() != 1) return false;
    const ScriptToken& e = expected[0];
    // A reference compares with the path of the object a selector names.
    if (actual.is_string() && !e.quoted && !e.text.empty() && (e.text[0] == '@' || e.text == "$")) {
        std::string err;
        json path = ValueFromTokens(expected, err);
        // A selector that fails to resolve counts as a mismatch; its error text is dropped.
        return err.empty() && path == actual;
    }
    return TokenMatches(actual, e, tol);
}

// --- outcomes and lines --------------------------------------------------------------

Outcome CommandRunner::Number(const ScriptCommand& c, const std::string& what, double actual,
                              bool isFloat) {
    // Reads numbers[0], so the command must have parsed at least one number.
    const double expected = c.numbers[0];
    if (NumbersMatch(actual, expected, isFloat, c.tolerance)) return Outcome::Pass();
    return Expected(what + " " + WithTolerance(FormatNumber(expected, false), c.tolerance),
                    FormatNumber(actual, isFloat));
}

Outcome CommandRunner::Vector(const ScriptCommand& c, const std::string& what, glm::vec3 actual) {
    const auto& n = c.numbers;
    bool ok = true;
    // Needs three parsed numbers. The tolerance applies to each component on its own, not to the
    // distance, and one component outside it fails the whole vector.
    for (int i = 0; i < 3; ++i) ok = ok && NumbersMatch(actual[i], n[i], true, c.tolerance);
    if (ok) return Outcome::Pass();
    return Expected(what + " " +
                        WithTolerance(FormatNumber(n[0], false) + " " + FormatNumber(n[1], false) +
                                          " " + FormatNumber(n[2], false),
                                      c.tolerance),
                    FormatNumber(actual.x, true) + " " + FormatNumber(actual.y, true) + " " +
                        FormatNumber(actual.z, true));
}

void CommandRunner::Say(const ScriptCommand& c, const std::string& text) {
    // Flushed, so whoever watches the run (a window, a test killing the game) sees each
    // print as it happens.
    out << script->file << ':' << c.line << ": " << text << std::endl;
}

// Any command can add to the failures, but only a check adds to the passes, so a step that merely
// acts leaves the tally alone when it succeeds. Like Say, it reads script, which is set only while
// Run is active.
void CommandRunner::Report(const ScriptCommand& c, const Outcome& r, const std::string& suffix) {
    if (r.ok) {
        if (c.command->check()) ++tally.passed;
        return;
    }
    ++tally.failed;
    out << script->file << ':' << c.line << ": " << r.message << suffix << '\n';
}

Outcome CommandRunner::Execute(const ScriptCommand& c) {
    Outcome r = c.command->run(*this, c);
    // A stop overrides the command's own result. With the default limit, a wait of 5000 s runs no
    // frames, sets stopped and is reported here as one failure on its line.
    return stopped.empty() ? r : Outcome::Fail(stopped);
}

void CommandRunner::RunLine(const ScriptCommand& c) {
    // A command without a run function is the each block, whose body is run below once for each
    // selected object.
    if (c.command->run) {
        Report(c, Execute(c));
    } else {
        // each: the set is fixed when the line begins; objects destroyed on the way are
        // skipped.
        Selection sel = Select(c.selectors[0], false);
        if (!sel.error.empty()) {
            Report(c, Outcome::Fail(sel.error));
        } else {
            // The weak pointer does not keep an object alive; it only tells whether the raw
            // pointer beside it may still be used.
            std::vector<std::pair<eng::Object*, std::weak_ptr<eng::LifeToken>>> visit;
            for (eng::Object* o : sel.objects) visit.emplace_back(o, o->life());
            for (auto& [obj, life] : visit) {
                if (life.expired()) continue;
                // Built before the body runs, because the body may destroy the object and its path
                // is still needed for later failures.
                const std::string suffix = " (for $ = " + obj->path() + ")";
                for (const auto& sub : c.body) {
                    if (!stopped.empty()) break;
                    // Checked again before each body line: once an earlier line has destroyed the
                    // object, the remaining lines still run, but with $ naming nothing.
                    current = life.expired() ? nullptr : obj;
                    Report(sub, Execute(sub), suffix);
                }
            }
            current = nullptr;
        }
    }
    // Done after every top-level line, so the observer also sees changes made by commands that run
    // no frame.
    DrainLog();
    if (self.observer_) self.observer_->Step(app, self.seconds());
}

// --- the script runner ---------------------------------------------------------------

ScriptRunner::ScriptRunner(eng::App& app, std::ostream& out)
    : impl_(std::make_unique<CommandRunner>(*this, app, out)) {}
// Defined here because the header only declares CommandRunner, and unique_ptr needs the complete
// type to delete it.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::SetLimits(const ScriptLimits& limits) { impl_->limits = limits; }

RunTally ScriptRunner::Run(const Script& script) {
    // Held as a bare pointer for the length of the run, so the script must outlive this call; it
    // is cleared again at the end.
    impl_->script = &script;
    impl_->tally = {};
    impl_->stopped.clear();
    impl_->started = std::chrono::steady_clock::now();
    if (observer_) observer_->ScriptStarted(script.file);
    // Comes after ScriptStarted, so that lines already waiting in the log reach the observer as
    // part of this script.
    impl_->DrainLog();
    for (const auto& c : script.commands) {
        impl_->RunLine(c);
        // Only a limit ends the run early, and the lines left over are counted neither as passed
        // nor as failed.
        if (!impl_->stopped.empty()) break;
    }
    if (observer_) observer_->ScriptEnded();
    impl_->script = nullptr;
    return impl_->tally;
}

RunTally ScriptRunner::RunText(const std::string& file, const std::string& text) {
    auto parsed = ParseScript(file, text);
    if (auto* err = std::get_if<SyntaxError>(&parsed)) {
        ReportSyntaxError(impl_->out, file, *err);
        RunTally t;
        t.syntaxError = true;
        return t;
    }
    return Run(std::get<Script>(parsed));
}

// --- karanlik run --------------------------------------------------------------------

namespace {
/// A fresh directory under the system's temporary directory, removed when done.
class TempDir {
public:
    TempDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "karanlik-run-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence the writable string. If it fails, path_
        // stays empty and the destructor removes nothing.
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
}  // namespace

int RunScriptFiles(const std::vector<std::string>& files, const RunOptions& options,
                   std::ostream& out) {
    RunTally total;
    eng::Log::SetStderrEnabled(options.echoLog);
    for (const auto& file : files) {
        std::error_code ec;
        // Tested before opening, because on Linux a folder can be opened as an ifstream without an
        // error. A missing path is not a folder and falls through to the read error below.
        if (std::filesystem::is_directory(file, ec)) {
            out << file << ": is a folder, not a play script\n";
            total.syntaxError = true;
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            out << file << ": cannot read the script\n";
            total.syntaxError = true;
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = ParseScript(file, text.str());
        if (auto* err = std::get_if<SyntaxError>(&parsed)) {
            ReportSyntaxError(out, file, *err);
            // One bad file does not stop the others, but it makes the exit status 2 even if each
            // remaining script passes.
            total.syntaxError = true;
            continue;
        }
        // Declared outside the inner block so that the folder outlives both the App and EndScript;
        // it is removed when this turn of the loop ends.
        std::optional<TempDir> temp;
        std::filesystem::path dir;
        if (options.dataDir) {
            dir = *options.dataDir;
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
        } else {
            temp.emplace();
            dir = temp->path();
        }
        // Every script starts as a new process would: statics, time, input and the log clean,
        // seed 0.
        bind::BeginScript(dir);
        {
            // The App is built and prepared before the resets below, so whatever its construction
            // logged is cleared before the script starts. The inner block destroys the runner
            // first, then the App it refers to, and both before EndScript.
            std::unique_ptr<eng::App> app = options.makeApp ? options.makeApp() : MakeGameApp();
            bind::PrepareApp(*app);
            eng::App::Restart();
            eng::Time::Reset();
            eng::Input::Reset();
            eng::Random::Seed(0);
            eng::Log::ClearHistory();
            ScriptRunner runner(*app, out);
            runner.SetObserver(options.observer);
            runner.SetLimits(options.limits);
            total += runner.Run(std::get<Script>(parsed));
            eng::App::Restart();
        }
        bind::EndScript();
    }
    out << total.passed << " passed, " << total.failed << " failed\n";
    return total.ExitStatus();
}

}  // namespace karanlik
