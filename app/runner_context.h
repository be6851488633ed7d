#pragma once
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "app/runner_bindings.h"
#include "app/runner_selectors.h"
#include "app/runner_values.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/scene/reflect.h"

namespace game {
class FreeCameraMode;
}

namespace karanlik {
namespace bind = runner_bindings;

/// The outcome of one line: ok, or the message printed after `FILE:LINE: `.
struct Outcome {
    bool ok = true;
    std::string message;
    static Outcome Pass() { return {}; }
    static Outcome Fail(std::string m) { return {false, std::move(m)}; }
};

/// The runner as the commands see it: the app, the frames and the log, what a selector or a
/// Type.field names, and how a check's failure is worded. The commands themselves are the
/// rows of the table in the runner_commands_*.cpp files.
class CommandRunner {
public:
    ScriptRunner& self;
    eng::App& app;
    std::ostream& out;
    const Script* script = nullptr;
    eng::Object* current = nullptr;   // `$` inside each
    std::vector<eng::Log::Line> log;  // everything logged since the script began
    RunTally tally;

    ScriptLimits limits;
    std::chrono::steady_clock::time_point started;
    std::string stopped;                               // why the script was stopped, once it was
    std::shared_ptr<game::FreeCameraMode> freeCamera;  // once `free camera` ran

    static constexpr double kFrameSeconds = ScriptRunner::kFrameSeconds;

    CommandRunner(ScriptRunner& s, eng::App& a, std::ostream& o) : self(s), app(a), out(o) {}

    // --- frames and the log ----------------------------------------------------------
    void DrainLog();
    /// One frame of `seconds` of real time; nothing once the script is stopped.
    void Frame(double seconds = kFrameSeconds);
    /// `n` is a double so that a count too big for any integer is refused like any other.
    void Frames(double n, double seconds = kFrameSeconds);
    /// False, and the script stopped, when `seconds` more would pass the game-time limit.
    bool WithinGameTime(double seconds);
    static double FramesFor(double seconds);
    std::string LastError();
    /// The first line logged since the script began that contains `text`, or null.
    const eng::Log::Line* LoggedLine(const std::string& text);

    // --- what a line names -----------------------------------------------------------
    /// All objects `s` matches; for `one`, the single object it names (or an error).
    Selection Select(const Selector& s, bool one);
    /// The single object `s` names, or the failure.
    Outcome One(const Selector& s, eng::Object*& o);

    struct Member {
        eng::Component* component = nullptr;
        const eng::ClassInfo* info = nullptr;
        const eng::FieldInfo* field = nullptr;  ///< set by FieldOn
        std::string error;
    };
    Member ComponentOn(eng::Object& o, const std::string& type);
    /// `type`'s component on `o` and its field `member`, or why there is none.
    Member FieldOn(eng::Object& o, const std::string& type, const std::string& member);
    static const eng::StaticInfo* FindStatic(const std::string& type, const std::string& name,
                                             std::string& error);
    std::optional<nlohmann::json> StaticValue(const std::string& type, const std::string& name,
                                              std::string& error);
    /// A VALUE as a field takes it; a selector among the tokens stands for its object's path.
    nlohmann::json ValueFromTokens(const std::vector<ScriptToken>& tokens, std::string& error);
    bool Matches(const nlohmann::json& actual, const std::vector<ScriptToken>& expected,
                 const std::optional<double>& tol);

    // --- outcomes --------------------------------------------------------------------
    static Outcome FromStatus(const bind::Status& st) {
        return st.empty() ? Outcome::Pass() : Outcome::Fail(st);
    }
    static Outcome Expected(const std::string& expected, const std::string& found) {
        return Outcome::Fail("expected " + expected + ", found " + found);
    }
    /// The first number of `c` against `actual`, within its tolerance.
    static Outcome Number(const ScriptCommand& c, const std::string& what, double actual,
                          bool isFloat);
    /// The X Y Z of `c` against `actual`, each within its tolerance.
    static Outcome Vector(const ScriptCommand& c, const std::string& what, glm::vec3 actual);
    /// Prints `FILE:LINE: text` for `print`.
    void Say(const ScriptCommand& c, const std::string& text);

    // --- lines -----------------------------------------------------------------------
    /// `suffix` ends a failure's line, after the message, so that tools reading
    /// `FILE:LINE: expected …` see every failure alike.
    void Report(const ScriptCommand& c, const Outcome& r, const std::string& suffix = "");
    /// Runs one command; a limit passed on the way fails it with the reason the script stops.
    Outcome Execute(const ScriptCommand& c);
    void RunLine(const ScriptCommand& c);
};

}  // namespace karanlik
