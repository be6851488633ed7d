/*
 * Plays scripts against the running game: parsed commands carry an action from the table built
 * here, and that action changes state, feeds input, lets time pass or checks what the game holds.
 * Selectors turn script text such as @Type or $ into live objects first. Time advances through one
 * frame function, which enforces the wall-time and game-time limits and hands log lines to an
 * observer. An action returns a pass or a message, and failures are printed with file and line and
 * counted in a tally. For a list of files, each parsed script gets a newly built app and reset
 * engine state.
 */
#include "app/runner.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <map>
#include <sstream>

#include "app/runner_bindings.h"
#include "app/setup.h"
#include "engine/core/camera.h"
#include "engine/core/random.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/reflect.h"
#include "game/levels/free_camera_mode.h"

namespace karanlik {
namespace bind = runner_bindings;
using json = nlohmann::json;

// Whole numbers print without a decimal point, so a float 3.0 reads "3". Others use the shortest
// text that reads back to the same value, at float or double precision as `isFloat` asks: the
// float 0.1 prints as "0.1", while the same value printed as a double would be
// "0.10000000149011612".
std::string FormatNumber(double value, bool isFloat) {
    if (value == 0) return "0";  // never "-0"
    char buf[64];
    // The 1e15 bound keeps the cast within the range of long long. Infinity fails the bound and
    // NaN fails the comparison with itself, so both go on to to_chars, which can print them.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::to_chars_result r = isFloat
                                 ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                                 : std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the end pointer it returns has to mark the length.
    return std::string(buf, r.ptr);
}

/// The outcome of one line: ok, or the message printed after `FILE:LINE: `.
struct Outcome {
    // The default is success, which lets Pass return an empty initializer. A message has meaning
    // just when this is false.
    bool ok = true;
    std::string message;
    static Outcome Pass() { return {}; }
    static Outcome Fail(std::string m) { return {false, std::move(m)}; }
};

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Turns a field, static or pref value into the text used in messages. Floating-point values are
// printed at float precision, so what a message shows agrees with how fields are compared.
std::string DescribeJson(const json& j) {
    switch (j.type()) {
        case json::value_t::number_float:
            return FormatNumber(j.get<double>(), true);
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return j.dump();
        case json::value_t::string:
            return Quote(j.get<std::string>());
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::null:
            return "nothing";
        // Arrays lose their brackets and are joined by spaces, the way a script writes several
        // values: [1.5, 2, 0] becomes "1.5 2 0". Nested arrays flatten the same way through the
        // recursion, and an empty array gives an empty string.
        case json::value_t::array: {
            std::string out;
            for (const auto& e : j) {
                if (!out.empty()) out += ' ';
                out += DescribeJson(e);
            }
            return out;
        }
        // Objects and the remaining JSON kinds fall back to their compact JSON text.
        default:
            return j.dump();
    }
}

// Puts back the quotes the tokens were written with. A failure message can then tell the text "5"
// from the number 5, which TokenMatches treats differently.
std::string DescribeTokens(const std::vector<ScriptToken>& tokens) {
    std::string out;
    for (const auto& t : tokens) {
        if (!out.empty()) out += ' ';
        out += t.quoted ? Quote(t.text) : t.text;
    }
    return out;
}

// Adds the tolerance to an expected value, as in "0.5 ± 0.01", and leaves the text alone when the
// check had none. The tolerance prints as a double because it comes from the script and not from a
// float field.
std::string WithTolerance(const std::string& expected, const std::optional<double>& tol) {
    return tol ? expected + " ± " + FormatNumber(*tol, false) : expected;
}

// Accepts a token just when the whole of it is a number, independent of the locale. The return
// value must be checked before `out` is used: "12x" returns false although `out` already holds 12.
bool ParseDouble(const std::string& s, double& out) {
    std::string_view v = s;
    // from_chars refuses a leading plus sign, so one is removed by hand. A lone "+" leaves nothing
    // to parse and is turned down by the empty test below.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return !v.empty() && ec == std::errc() && end == v.data() + v.size();
}

// Compares in one of three ways: within a tolerance if the script gave one, at float precision if
// the actual value is floating point, and exactly for integers. NaN matches nothing in any of
// them.
bool NumbersMatch(double actual, double expected, bool actualIsFloat,
                  const std::optional<double>& tol) {
    // The extra slack absorbs float rounding at the edge of the tolerance and grows with the
    // expected value. For 200 ± 0.5 it is 1e-6 * 200 = 0.0002, so differences up to 0.5002 pass;
    // for expected values of 1 or less it stays at 1e-6.
    if (tol)
        return std::fabs(actual - expected) <= *tol + 1e-6 * std::max(1.0, std::fabs(expected));
    // Fields are floats: compare at their precision, so 0.1 matches the float 0.1.
    if (actualIsFloat) return static_cast<float>(actual) == static_cast<float>(expected);
    return actual == expected;
}

// The type of the actual value decides how the token is read. A quoted token can't match a number
// or a boolean, but a string matches with or without quotes: the number 5 differs from "5", while
// the string 5 equals both spellings. Null, objects and nested arrays match nothing.
bool TokenMatches(const json& actual, const ScriptToken& tok, const std::optional<double>& tol) {
    if (actual.is_number()) {
        double e = 0;
        // The tolerance reaches numbers alone. Whether the actual JSON number is stored as a float
        // picks the comparison, so an integer field is compared exactly unless a tolerance was
        // given.
        return !tok.quoted && ParseDouble(tok.text, e) &&
               NumbersMatch(actual.get<double>(), e, actual.is_number_float(), tol);
    }
    if (actual.is_boolean())
        return !tok.quoted && tok.text == (actual.get<bool>() ? "true" : "false");
    if (actual.is_string()) return actual.get<std::string>() == tok.text;
    return false;
}

/// A value of a `set` or a comparison, from what the script wrote.
json TokenToJson(const ScriptToken& t) {
    // Quotes win over every later guess, so a script can store the word true or the digits 12 as
    // text by quoting them.
    if (t.quoted) return t.text;
    if (t.text == "true") return true;
    if (t.text == "false") return false;
    long long i = 0;
    // Integers are tried before doubles so that 3 becomes a JSON integer and 3.0 a JSON float. A
    // value too big for long long, or one written as +5, fails here and becomes a double through
    // ParseDouble. What is no number at all stays text.
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), i);
    if (ec == std::errc() && end == t.text.data() + t.text.size()) return i;
    double d = 0;
    if (ParseDouble(t.text, d)) return d;
    return t.text;
}

// Both tests are needed: a component can be alive while the object it sits on is already
// destroyed.
bool IsLive(const eng::Component& c) { return c.alive() && c.object().alive(); }

void ReportSyntaxError(std::ostream& out, const std::string& file, const SyntaxError& err) {
    out << file << ':' << err.line << ':' << err.column << ": syntax error: " << err.message
        << '\n';
}

}  // namespace

// --- the runner ----------------------------------------------------------------------

class CommandRunner {
public:
    // The owner of this object. The frame counters and the observer live there, so code here reads
    // and updates them through this reference.
    ScriptRunner& self;
    eng::App& app;
    std::ostream& out;
    // Borrowed from the caller for the length of one Run and null outside it. Say and Report read
    // the file name through it, so they may be called during a Run and not otherwise.
    const Script* script = nullptr;
    eng::Object* current = nullptr;   // `$` inside each
    std::vector<eng::Log::Line> log;  // everything logged since the script began
    RunTally tally;

    ScriptLimits limits;
    // Set at the start of Run from the steady clock, so a change of the system's date can't trip
    // or delay the wall-time limit.
    std::chrono::steady_clock::time_point started;
    // Empty means the script may go on. Once it is set, Frame does nothing, Execute turns any
    // result into a failure with this text, and Run leaves its loop. Run clears it for the next
    // script.
    std::string stopped;  // why the script was stopped, once it was
    // Kept so that a second `free camera` doesn't add the same kind of system to the app twice.
    std::shared_ptr<game::FreeCameraMode> freeCamera;  // once `free camera` ran

    static constexpr double kFrameSeconds = ScriptRunner::kFrameSeconds;

    CommandRunner(ScriptRunner& s, eng::App& a, std::ostream& o) : self(s), app(a), out(o) {}

    // --- frames and the log ----------------------------------------------------------
    void DrainLog() {
        // The engine collects lines in its own history. They are moved from there into `log`, so a
        // check on the log must drain first or it would miss the newest lines.
        auto& history = eng::Log::History();
        if (history.empty()) return;
        for (const auto& line : history) {
            // The observer gets each line even when `log` is full; the cap below limits the memory
            // a very chatty script can take, and lines past it can't be found by the log checks.
            if (self.observer_) self.observer_->Logged(line, self.seconds());
            if (log.size() < 500000) log.push_back(line);
        }
        // Without the clear, the next drain would report and store the same lines again.
        eng::Log::ClearHistory();
    }
    /// One frame of `seconds` of real time; nothing once the script is stopped.
    void Frame(double seconds = kFrameSeconds) {
        if (!stopped.empty()) return;
        // Wall time is tested before a frame starts. A single slow frame therefore runs to its
        // end, and the script stops at the next one.
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        if (wall.count() > limits.wallSeconds) {
            stopped = "stopped: the script ran longer than " +
                      FormatNumber(limits.wallSeconds, false) + " s of wall time";
            return;
        }
        // The game-time test comes before the app runs, so the frame that would pass the limit
        // isn't played at all.
        if (!WithinGameTime(seconds)) return;
        app.Frame(seconds);
        // Standard frames are counted as whole numbers, which keeps thousands of additions of 1/60
        // from building up a rounding error. Other lengths are summed in seconds. The exact
        // comparison works because ordinary callers pass this very constant.
        if (seconds == kFrameSeconds)
            ++self.frames_;
        else
            self.otherSeconds_ += seconds;
        // The script's clock moves after the app's frame, so the game sees the time as it was when
        // the frame began. The log is drained before the observer's step, which lets the observer
        // receive a frame's lines ahead of the step they belong to.
        bind::AdvanceClock(seconds);
        DrainLog();
        if (self.observer_) self.observer_->Step(app, self.seconds());
    }
    /// `n` is a double so that a count too big for any integer is refused like any other.
    void Frames(double n, double seconds = kFrameSeconds) {
        // A wait past the limit stops at once rather than first running up to it.
        if (!WithinGameTime(n * seconds)) return;
        // The limit check has to come before this cast. Against an ordinary limit, a count such as
        // 1e30 frames of 1/60 s is refused there, where converting it to an integer would
        // overflow.
        const auto count = static_cast<long long>(n);
        // `stopped` is tested on each pass because the wall-time limit can strike in the middle of
        // a wait whose game time was allowed.
        for (long long i = 0; i < count && stopped.empty(); ++i) Frame(seconds);
    }
    /// False, and the script stopped, when `seconds` more would pass the game-time limit.
    bool WithinGameTime(double seconds) {
        if (!stopped.empty()) return false;
        // The tiny slack forgives rounding, so a script may fill the limit exactly: with a limit
        // of 10 s, 600 frames of 1/60 s still fit.
        if (self.seconds() + seconds <= limits.gameSeconds + 1e-9) return true;
        stopped = "stopped: waiting here would take the script past " +
                  FormatNumber(limits.gameSeconds, false) + " s of game time";
        return false;
    }
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives 0.6 and so 1, and
    // 0.005 s gives 0.3 and so none. Commands that need at least one frame raise the result to 1
    // themselves. It stays a double so the limit check can see counts too big for an integer.
    static double FramesFor(double seconds) { return std::round(seconds / kFrameSeconds); }
    // Finds the reason for a failed scene load, since LoadNow itself just returns false. The log
    // is searched from the end for the newest error line, and the result is empty if there is
    // none.
    std::string LastError() {
        DrainLog();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->level == eng::LogLevel::Error) return it->text;
        return "";
    }

    // --- selectors -------------------------------------------------------------------
    struct Selection {
        // Holds at least one object whenever `error` is empty. One and ValueFromTokens take the
        // first element on the strength of that, so a new branch in Select must keep to it.
        std::vector<eng::Object*> objects;
        std::string error;
        bool nothing = false;  ///< the error is only that nothing matched
    };

    // Error is for selectors that are wrong in themselves or can't be resolved; Nothing is for
    // well-formed ones with no match at the moment. ExpectCount depends on the difference, as it
    // counts the second kind as 0 and fails on the first.
    static Selection Error(std::string e) { return {{}, std::move(e), false}; }
    static Selection Nothing(std::string e) { return {{}, std::move(e), true}; }

    // Keeps the scene's own order, which is what the numbers in @Type#2 count in. A scene must be
    // loaded, as the pointer is used unchecked; Select tests for it before calling.
    std::vector<eng::Component*> LiveComponents(const std::string& type) const {
        std::vector<eng::Component*> out;
        for (eng::Component* c : app.scene()->AllComponents())
            if (c->typeName() == type && IsLive(*c)) out.push_back(c);
        return out;
    }

    /// All objects `s` matches; for `one`, the single object it names (or an error).
    Selection Select(const Selector& s, bool one) {
        // Resolves in stages: the current object, then path, tag and name, and last component
        // types, which may be narrowed by number or field value and then followed through a
        // reference field. With `one`, a success holds exactly one object.
        eng::Scene* scene = app.scene();
        // `$` is answered before the scene test because it comes from the running `each` and not
        // from a search. It is null outside an `each` and when its object was destroyed by an
        // earlier command of the body.
        if (s.kind == Selector::Kind::Current) {
            if (!current || !current->alive()) return Error("$ is gone (destroyed)");
            return {{current}, ""};
        }
        if (!scene) return Error(s.source + ": no scene is loaded");
        switch (s.kind) {
            case Selector::Kind::Path: {
                eng::Object* o = scene->Find(s.text);
                if (!o) return Nothing("no object at " + s.text);
                return {{o}, ""};
            }
            case Selector::Kind::Tag:
            case Selector::Kind::Name: {
                Selection sel;
                const bool byTag = s.kind == Selector::Kind::Tag;
                scene->ForEachObject([&](eng::Object& o) {
                    // Tags and names see just the objects that are active in the hierarchy, unlike
                    // component types, which are filtered by being alive. ExpectShown does its own
                    // walk for this reason.
                    if (o.alive() && o.activeInHierarchy() &&
                        (byTag ? o.tag == s.text : o.name() == s.text))
                        sel.objects.push_back(&o);
                });
                // If several objects share a tag or name, `one` takes the first in the scene's
                // order. A bare @Type with several matches is refused as ambiguous instead.
                if (sel.objects.empty()) {
                    sel.error = s.source + " matches no active object";
                    sel.nothing = true;
                } else if (one)
                    sel.objects.erase(sel.objects.begin() + 1, sel.objects.end());
                return sel;
            }
            default:
                break;
        }
        // @Type…
        std::vector<eng::Component*> comps = LiveComponents(s.text);
        if (comps.empty()) {
            // A misspelled type has to be told apart from a type with no live component. Otherwise
            // `expect count` with 0 would pass on a typing mistake.
            if (!eng::Registry::Get().Find(s.text))
                return Error(s.source + ": unknown component type " + s.text);
            return Nothing(s.source + ": no live " + s.text + " in scene \"" + scene->name() +
                           "\"");
        }
        // Numbers start at 1, and 0 or less means none was given: of three live components, #2 is
        // element 1. Going past the end counts as no match and not as an error.
        if (s.nth > 0) {
            if (s.nth > static_cast<int>(comps.size()))
                return Nothing(s.source + ": there are only " + std::to_string(comps.size()) +
                               " live " + s.text);
            comps = {comps[s.nth - 1]};
        } else if (s.whereValue) {
            std::vector<eng::Component*> matched;
            // Keeps the components whose field equals the value in the selector. The comparison
            // has no tolerance, so floats must agree at float precision. When `one` is asked for,
            // the first match wins without being called ambiguous.
            for (eng::Component* c : comps) {
                const eng::ClassInfo* info = eng::Registry::Get().Of(*c);
                const eng::FieldInfo* f = info ? info->FindField(s.whereField) : nullptr;
                // A field the type doesn't have is an error straight away, so a wrong field name
                // can't look like an empty match.
                if (!f) return Error(s.source + ": " + s.text + " has no field " + s.whereField);
                if (TokenMatches(f->get(*c), *s.whereValue, std::nullopt)) matched.push_back(c);
            }
            if (matched.empty())
                return Nothing(
                    s.source + ": no " + s.text + " has " + s.whereField + " = " +
                    (s.whereValue->quoted ? Quote(s.whereValue->text) : s.whereValue->text));
            if (one) matched.erase(matched.begin() + 1, matched.end());
            comps = matched;
        } else if (one && comps.size() > 1) {
            // The hint cuts the selector back to @ and the type name. For @Door.target with three
            // live doors it suggests "@Door#1 … #3", whatever followed the type in the script.
            return Error(s.source + " is ambiguous: " + std::to_string(comps.size()) + " live " +
                         s.text + " (use " + s.source.substr(0, 1 + s.text.size()) + "#1 … #" +
                         std::to_string(comps.size()) + ")");
        }
        Selection sel;
        if (s.field.empty()) {
            // One object may carry several components of the type. Listing it once keeps `each`
            // from visiting it twice and `expect count` from counting it twice.
            for (eng::Component* c : comps)
                if (std::find(sel.objects.begin(), sel.objects.end(), &c->object()) ==
                    sel.objects.end())
                    sel.objects.push_back(&c->object());
            return sel;
        }
        for (eng::Component* c : comps) {
            const eng::ClassInfo* info = eng::Registry::Get().Of(*c);
            const eng::FieldInfo* f = info ? info->FindField(s.field) : nullptr;
            if (!f) return Error(s.source + ": " + s.text + " has no field " + s.field);
            if (!f->reference || !f->targets)
                return Error(s.source + ": " + s.text + "." + s.field + " is not a reference");
            // A reference field may name one object or a list, and both arrive here as a list. The
            // selection then holds the objects pointed at, not the ones that own the field.
            std::vector<eng::Object*> targets = f->targets(*c);
            // Elements of a reference list count from 0, while #N counts components from 1. An
            // index past the end is an error, because the list itself exists and is too short.
            if (s.index >= 0) {
                if (s.index >= static_cast<int>(targets.size()))
                    return Error(s.source + ": " + s.text + "." + s.field + " has " +
                                 std::to_string(targets.size()) + " elements");
                targets = {targets[s.index]};
            }
            // Empty references and destroyed targets are skipped. If that leaves nothing, the
            // selection ends as "refers to nothing", also when an index picked out an empty slot.
            for (eng::Object* o : targets)
                if (o && o->alive()) sel.objects.push_back(o);
        }
        if (sel.objects.empty()) return Nothing(s.source + " refers to nothing (empty reference)");
        if (one && sel.objects.size() > 1)
            return Error(s.source + " refers to " + std::to_string(sel.objects.size()) +
                         " objects (use " + s.source + "[N])");
        return sel;
    }

    // --- components, fields, statics -------------------------------------------------
    struct Member {
        eng::Component* component = nullptr;
        const eng::ClassInfo* info = nullptr;
        const eng::FieldInfo* field = nullptr;  ///< set by FieldOn
        // While this is empty, `component` and `info` are set, and `field` too when the result
        // came from FieldOn. Test it before using any of the pointers.
        std::string error;
    };
    // Takes the first live component of the type on the object, so a second one of the same type
    // can't be reached this way. A component whose type isn't registered is also a failure,
    // because its fields and handlers can't be looked up.
    Member ComponentOn(eng::Object& o, const std::string& type) {
        Member m;
        m.info = eng::Registry::Get().Find(type);
        for (auto& c : o.components())
            if (c->typeName() == type && c->alive()) {
                m.component = c.get();
                break;
            }
        if (!m.component)
            m.error = o.path() + " has no " + type;
        else if (!m.info)
            m.error = type + " is not a registered component (no fields known)";
        return m;
    }
    /// `type`'s component on `o` and its field `member`, or why there is none.
    Member FieldOn(eng::Object& o, const std::string& type, const std::string& member) {
        // The field is looked up just when ComponentOn succeeded, as `info` may be null otherwise.
        Member m = ComponentOn(o, type);
        if (m.error.empty() && !(m.field = m.info->FindField(member)))
            m.error = type + " has no field " + member;
        return m;
    }

    // Returns null and fills `error` on failure, and leaves `error` alone on success. `set static`
    // relies on that when it passes the same string on to ValueFromTokens.
    static const eng::StaticInfo* FindStatic(const std::string& type, const std::string& name,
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
    // The optional separates a static that can't be found from one whose value is JSON null.
    std::optional<json> StaticValue(const std::string& type, const std::string& name,
                                    std::string& error) {
        const eng::StaticInfo* st = FindStatic(type, name, error);
        if (!st) return std::nullopt;
        return st->get();
    }

    // Turns the tokens after a command into the value to store. An unquoted selector is replaced
    // by the path of the object it names, so references can be written as @Type or $. On failure
    // the result is a placeholder, and the caller must look at `error` before using it.
    json ValueFromTokens(const std::vector<ScriptToken>& tokens, std::string& error) {
        auto one = [&](const ScriptToken& t) -> json {
            // A lone @ and anything in quotes stay plain text, which leaves a way to write a
            // string that begins with @.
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
        // One token gives a plain value and several give an array, so `1 2 3` becomes [1, 2, 3],
        // as a vector field would need it.
        if (tokens.size() == 1) return one(tokens[0]);
        json arr = json::array();
        for (const auto& t : tokens) arr.push_back(one(t));
        return arr;
    }

    // Decides whether a value read from the game equals what the script wrote. An array needs as
    // many tokens as it has elements, compared one by one: [1, 2, 3] matches `1 2 3` but not `1
    // 2`. Other values take exactly one token.
    bool Matches(const json& actual, const std::vector<ScriptToken>& expected,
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
        if (actual.is_string() && !e.quoted && !e.text.empty() &&
            (e.text[0] == '@' || e.text == "$")) {
            // A selector that names no single object counts as a mismatch, and the check then
            // reports the value it found. The tolerance plays no part in comparing paths.
            std::string err;
            json path = ValueFromTokens(expected, err);
            return err.empty() && path == actual;
        }
        return TokenMatches(actual, e, tol);
    }

    // --- commands --------------------------------------------------------------------
    Outcome One(const Selector& s, eng::Object*& o) {
        // `o` is written on success alone, so callers return the failure before touching it.
        Selection sel = Select(s, true);
        if (!sel.error.empty()) return Outcome::Fail(sel.error);
        o = sel.objects[0];
        return Outcome::Pass();
    }
    // The bindings report success as an empty status and failure as the message to print.
    static Outcome FromStatus(const bind::Status& st) {
        return st.empty() ? Outcome::Pass() : Outcome::Fail(st);
    }

    /// Closes the app as a quit would (the scene first, so nothing writes to the store
    /// afterwards), then opens it again: an emptied store for a new install, else the same.
    /// A reopened app holds no key and no finger down.
    Outcome Relaunch(bool newInstall) {
        // Restarting comes first, while the old store is still in place; swapping the store
        // earlier would let the closing scene write into the new one. Time and input are reset
        // before the menu loads, so the menu starts without leftovers.
        eng::App::Restart();
        eng::Time::Reset();
        eng::Input::Reset();
        if (auto st = newInstall ? bind::OpenStoreFresh() : bind::ReopenStore(); !st.empty())
            return Outcome::Fail(st);
        if (!app.LoadNow("menu")) return Outcome::Fail(LastError());
        return Outcome::Pass();
    }

    // Checks everything that can go wrong before the handler runs: object, component, handler
    // name, and whether a number was given exactly when the handler takes one.
    Outcome Call(const ScriptCommand& c) {
        eng::Object* o = nullptr;
        if (auto r = One(c.selectors[0], o); !r.ok) return r;
        Member m = ComponentOn(*o, c.typeName);
        if (!m.error.empty()) return Outcome::Fail(m.error);
        const eng::HandlerInfo* h = m.info->FindHandler(c.member);
        if (!h) return Outcome::Fail(c.typeName + " has no handler " + c.member);
        if (h->takesFloat && c.numbers.empty())
            return Outcome::Fail(c.typeName + "." + c.member + " takes a number");
        if (!h->takesFloat && !c.numbers.empty())
            return Outcome::Fail(c.typeName + "." + c.member + " takes no argument");
        // A static handler has no instance and gets null, although the selected object must still
        // carry the component. A handler without an argument is passed 0.
        h->call(h->isStatic ? nullptr : m.component,
                c.numbers.empty() ? 0.0f : static_cast<float>(c.numbers[0]));
        return Outcome::Pass();
    }

    void Say(const ScriptCommand& c, const std::string& text) {
        // Flushed, so whoever watches the run (a window, a test killing the game) sees each
        // print as it happens.
        out << script->file << ':' << c.line << ": " << text << std::endl;
    }

    Outcome Print(const ScriptCommand& c) {
        eng::Object* o = nullptr;
        if (auto r = One(c.selectors[0], o); !r.ok) return r;
        // An empty type name means the script asked for the whole object and not for one field.
        if (!c.typeName.empty()) {
            Member m = FieldOn(*o, c.typeName, c.member);
            if (!m.error.empty()) return Outcome::Fail(m.error);
            Say(c, o->path() + " " + c.typeName + "." + c.member + " = " +
                       DescribeJson(m.field->get(*m.component)));
            return Outcome::Pass();
        }
        const glm::vec3 p = o->transform.position();
        std::string text = o->path() + (o->activeInHierarchy() ? " active" : " hidden") + ", tag " +
                           Quote(o->tag) + ", at " + FormatNumber(p.x, true) + " " +
                           FormatNumber(p.y, true) + " " + FormatNumber(p.z, true);
        // Destroyed components are left out. One whose type isn't registered is listed by name
        // alone, since its fields aren't known.
        for (auto& comp : o->components()) {
            if (!comp->alive()) continue;
            text += "\n  " + comp->typeName();
            if (const eng::ClassInfo* info = eng::Registry::Get().Of(*comp))
                for (const auto& f : info->fields)
                    text += "\n    " + f.name + " = " + DescribeJson(f.get(*comp));
        }
        Say(c, text);
        return Outcome::Pass();
    }

    // --- checks ----------------------------------------------------------------------
    static Outcome Expected(const std::string& expected, const std::string& found) {
        return Outcome::Fail("expected " + expected + ", found " + found);
    }
    /// The first number of `c` against `actual`, within its tolerance.
    static Outcome Number(const ScriptCommand& c, const std::string& what, double actual,
                          bool isFloat) {
        // The first number must exist, which the argument lists of the commands that call this see
        // to. `isFloat` affects how the actual value is compared and printed, while the expected
        // one is shown as the script wrote it: "expected timescale 1 ± 0.01, found 0.5".
        const double expected = c.numbers[0];
        if (NumbersMatch(actual, expected, isFloat, c.tolerance)) return Outcome::Pass();
        return Expected(what + " " + WithTolerance(FormatNumber(expected, false), c.tolerance),
                        FormatNumber(actual, isFloat));
    }

    // Changes the object's own flag, so it can stay hidden because of a parent. As @tag: and
    // @name: match active objects alone, they can hide an object but can't find it again to show
    // it.
    Outcome SetActive(const Selector& s, bool active) {
        eng::Object* o = nullptr;
        if (auto r = One(s, o); !r.ok) return r;
        o->SetActive(active);
        return Outcome::Pass();
    }

    /// The first line logged since the script began that contains `text`, or null.
    const eng::Log::Line* LoggedLine(const std::string& text) {
        // The returned pointer goes into `log` and can be invalidated by the next drain, which may
        // grow the vector. Use it at once and don't keep it over a frame.
        DrainLog();
        for (const auto& line : log)
            if (line.text.find(text) != std::string::npos) return &line;
        return nullptr;
    }

    Outcome ExpectShown(const Selector& s, bool wantActive) {
        // @tag:/@name: see active objects only; "hidden" then means none of them is active.
        if (!wantActive && (s.kind == Selector::Kind::Tag || s.kind == Selector::Kind::Name) &&
            app.scene()) {
            // Both totals are needed. With `active` alone, a tag that no object has would pass as
            // hidden; `any` turns that case into a failure.
            int active = 0, any = 0;
            app.scene()->ForEachObject([&](eng::Object& obj) {
                if (!obj.alive() ||
                    (s.kind == Selector::Kind::Tag ? obj.tag : obj.name()) != s.text)
                    return;
                ++any;
                active += obj.activeInHierarchy();
            });
            if (any == 0) return Outcome::Fail(s.source + " matches no object");
            if (active == 0) return Outcome::Pass();
            return Expected(s.source + " hidden", std::to_string(active) + " active");
        }
        eng::Object* o = nullptr;
        if (auto r = One(s, o); !r.ok) return r;
        if (o->activeInHierarchy() == wantActive) return Outcome::Pass();
        // An object whose own flag is on but which is still hidden must have an inactive ancestor,
        // and the message says so, pointing the reader at the parent.
        return Expected(
            o->path() + (wantActive ? " active" : " hidden"),
            wantActive ? (o->activeSelf() ? "hidden (a parent is hidden)" : "hidden") : "active");
    }

    Outcome ExpectCount(const ScriptCommand& c) {
        int count = 0;
        const Selector& s = c.selectors[0];
        // Counting is the one place an empty match is an answer, not a failure.
        if (app.scene() || s.kind == Selector::Kind::Current) {
            // With no scene the count stays 0, so `expect count` can pass between scenes. A
            // selector that is wrong in itself still fails, since just the `nothing` kind of error
            // is let through.
            Selection sel = Select(s, false);
            if (!sel.error.empty() && !sel.nothing) return Outcome::Fail(sel.error);
            // Hidden objects can be in the selection when it came from a component type, so the
            // active ones are counted here: three matches with one hidden give 2.
            for (eng::Object* obj : sel.objects) count += obj->activeInHierarchy();
        }
        if (count == static_cast<int>(c.numbers[0])) return Outcome::Pass();
        return Expected(FormatNumber(c.numbers[0], false) + " active for " + s.source,
                        std::to_string(count));
    }

    Outcome ExpectFacing(const ScriptCommand& c) {
        eng::Object *o = nullptr, *target = nullptr;
        if (auto r = One(c.selectors[0], o); !r.ok) return r;
        if (auto r = One(c.selectors[1], target); !r.ok) return r;
        const glm::vec3 to = target->transform.position() - o->transform.position();
        // Normalizing a vector of no length would give NaN, and the angle below would mean
        // nothing. Objects closer than 0.0001 units are refused here.
        if (glm::length(to) < 1e-4f)
            return Outcome::Fail(o->path() + " and " + target->path() +
                                 " are at the same place: no direction to face");
        const float cosine = glm::dot(glm::normalize(o->transform.forward()), glm::normalize(to));
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN; the clamp prevents that. A cosine of 0.5 gives 60 degrees.
        const double degrees = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
        // The tolerance has to be set, as it is read without a test; the command takes it as a
        // required argument. The small slack covers the coarse results of acos in float for nearly
        // equal directions.
        if (degrees <= *c.tolerance + 1e-3) return Outcome::Pass();
        return Expected(o->path() + " facing " + target->path() + " ± " +
                            FormatNumber(*c.tolerance, false) + "°",
                        FormatNumber(std::round(degrees * 10) / 10, false) + "° away");
    }

    // --- lines -----------------------------------------------------------------------
    /// `suffix` ends a failure's line, after the message, so that tools reading
    /// `FILE:LINE: expected …` see every failure alike.
    void Report(const ScriptCommand& c, const Outcome& r, const std::string& suffix = "") {
        // Successful checks alone add to the passed total, so a script of setup commands ends with
        // 0 passed. A failure of any command counts, because later checks would rest on a step
        // that didn't happen.
        if (r.ok) {
            if (c.command->check()) ++tally.passed;
            return;
        }
        ++tally.failed;
        out << script->file << ':' << c.line << ": " << r.message << suffix << '\n';
    }

    /// Runs one command; a limit passed on the way fails it with the reason the script stops.
    Outcome Execute(const ScriptCommand& c) {
        // Commands needn't test for a limit themselves. If one was passed while they ran, their
        // own result is dropped and the reason for stopping takes its place, which is why some
        // return Pass as soon as WithinGameTime refuses.
        Outcome r = c.command->run(*this, c);
        return stopped.empty() ? r : Outcome::Fail(stopped);
    }

    void RunLine(const ScriptCommand& c) {
        // A command without an action is `each`, the one entry of the table that has none. Its
        // body is run here, sub-command by sub-command, with `$` set to the object being visited.
        if (c.command->run) {
            Report(c, Execute(c));
        } else {
            // each: the set is fixed when the line begins; objects destroyed on the way are
            // skipped.
            Selection sel = Select(c.selectors[0], false);
            // Matching nothing makes the `each` line fail, so its checks can't be skipped
            // unnoticed.
            if (!sel.error.empty()) {
                Report(c, Outcome::Fail(sel.error));
            } else {
                // The objects are borrowed pointers that a command in the body may leave dangling.
                // The weak pointer to each object's life token tells whether it still exists
                // without touching the object.
                std::vector<std::pair<eng::Object*, std::weak_ptr<eng::LifeToken>>> visit;
                for (eng::Object* o : sel.objects) visit.emplace_back(o, o->life());
                for (auto& [obj, life] : visit) {
                    if (life.expired()) continue;
                    // The path is read before the body runs, because a later command may destroy
                    // the object and its name is still wanted for the failures that follow.
                    const std::string suffix = " (for $ = " + obj->path() + ")";
                    for (const auto& sub : c.body) {
                        if (!stopped.empty()) break;
                        // Tested again before each sub-command. After one that destroys the
                        // object, the rest of the body still runs with `$` null, and a command
                        // that uses it fails with "$ is gone".
                        current = life.expired() ? nullptr : obj;
                        Report(sub, Execute(sub), suffix);
                    }
                }
                current = nullptr;
            }
        }
        // Commands that run no frame can log too. Draining here brings their lines to the observer
        // before the step that closes the line.
        DrainLog();
        if (self.observer_) self.observer_->Step(app, self.seconds());
    }
};

// --- the commands --------------------------------------------------------------------

namespace {
namespace arg {
using K = ArgSpec::Kind;
// The other builders start from this one and then change a single property, which leaves unset
// properties at the defaults of ArgSpec.
ArgSpec Of(K kind, std::string shown, std::string what) {
    ArgSpec a;
    a.kind = kind;
    a.shown = std::move(shown);
    a.what = std::move(what);
    return a;
}
ArgSpec Sel(std::string shown = "SEL", std::string what = "selector") {
    return Of(K::Selector, std::move(shown), std::move(what));
}
// The text shown for the argument joins the choices, so "ok" and "fail" appear as "ok|fail". It is
// built before the list is moved into the result, as the list is empty afterwards.
ArgSpec Choice(std::vector<std::string> choices, std::string what) {
    std::string shown;
    for (const auto& c : choices) shown += (shown.empty() ? "" : "|") + c;
    ArgSpec a = Of(K::Choice, shown, std::move(what));
    a.choices = std::move(choices);
    return a;
}
ArgSpec Field(std::string what = "field") { return Of(K::Member, "Type." + what, what); }
ArgSpec Value(bool tolerance) {
    ArgSpec a = Of(K::Value, "VALUE", "value");
    a.tolerance = tolerance;
    return a;
}
ArgSpec PrefValue(bool tolerance) {
    ArgSpec a = Of(K::PrefValue, "VALUE", "value");
    a.tolerance = tolerance;
    return a;
}
ArgSpec Tolerance() { return Of(K::Tolerance, "± TOL", "tolerance"); }
// Like After, takes the argument by value and returns the changed copy, so the two can be nested,
// as in the "at SECONDS" part of `frames`.
ArgSpec Optional(ArgSpec a) {
    a.optional = true;
    return a;
}
ArgSpec After(std::string keyword, ArgSpec a) {
    a.keyword = std::move(keyword);
    return a;
}
}  // namespace arg

using Run = CommandRunner;
using Cmd = ScriptCommand;
constexpr const char* kSetup = "Setup";
constexpr const char* kTime = "Time";
constexpr const char* kInput = "Input";
constexpr const char* kInspect = "Repetition and inspection";
constexpr const char* kChecks = "Checks";
constexpr const char* kMoreChecks = "Animation, view and service checks";

// Each entry gives the words that name the command, its arguments, its section, the help text and
// the action. An action reads its numbers by position and counts on the required ones being there,
// so changing an argument list means changing the indexes in the action below it. Where an
// argument is optional, the action looks at the size first.
std::vector<CommandSpec> MakeCommands() {
    using namespace arg;
    using K = ArgSpec::Kind;
    const ArgSpec seconds = Of(K::NonNegative, "SECONDS", "seconds");
    // Puts X, Y and Z after the arguments passed in, so the coordinates are numbers 0 to 2 as long
    // as no number comes before them.
    const auto xyz = [](std::vector<ArgSpec> before, bool tolerance) {
        for (const char* axis : {"X", "Y", "Z"}) before.push_back(Of(K::Number, axis, axis));
        if (tolerance) before.push_back(Tolerance());
        return before;
    };
    return {
        // --- setup
        {{"fresh"},
         {},
         kSetup,
         "a new install: an empty store, statics as at start, \"menu\" loads",
         [](Run& r, const Cmd&) { return r.Relaunch(true); }},
        {{"restart"},
         {},
         kSetup,
         "the app quits and starts again: the store kept, statics as at start, \"menu\" loads",
         [](Run& r, const Cmd&) { return r.Relaunch(false); }},
        {{"scene"},
         {Of(K::Word, "NAME", "scene name")},
         kSetup,
         "loads scenes/NAME.json now",
         [](Run& r, const Cmd& c) {
             if (!r.app.LoadNow(c.word)) return Outcome::Fail(r.LastError());
             return Outcome::Pass();
         }},
        {{"free", "camera"},
         {},
         kSetup,
         "looks at the level as --free-camera does: a flying camera (keys W A S D, Q and E), no "
         "creature, no HUD; every level loaded later too",
         [](Run& r, const Cmd&) {
             // The system is added on the first use and handles levels loaded later. The scene
             // already open has to be switched over directly, each time the command runs.
             if (!r.freeCamera) {
                 r.freeCamera = std::make_shared<game::FreeCameraMode>();
                 r.app.AddSystem(r.freeCamera);
             }
             if (eng::Scene* scene = r.app.scene()) game::FreeCameraMode::Enter(*scene);
             return Outcome::Pass();
         }},
        {{"seed"},
         {Of(K::Integer, "N", "the seed")},
         kSetup,
         "seeds the game's random numbers",
         [](Run&, const Cmd& c) {
             eng::Random::Seed(static_cast<uint64_t>(c.numbers[0]));
             return Outcome::Pass();
         }},
        {{"clock"},
         {Of(K::Clock, "YYYY-MM-DD HH:MM:SS", "clock")},
         kSetup,
         "sets the local clock, which then runs with the frames",
         [](Run&, const Cmd& c) { return Run::FromStatus(bind::SetClock(c.text)); }},
        {{"culture"},
         {Of(K::Word, "NAME", "culture name")},
         kSetup,
         "formats dates and numbers as culture NAME does (en-US, tr-TR…)",
         [](Run&, const Cmd& c) { return Run::FromStatus(bind::SetCulture(c.word)); }},
        {{"pref", "set"},
         {Of(K::Word, "KEY", "pref key"), Choice({"float", "int", "string"}, "the pref type"),
          PrefValue(false)},
         kSetup,
         "stores VALUE under KEY, as that type",
         [](Run&, const Cmd& c) {
             // The binding gets the bare text and the chosen type. Whether the value was quoted in
             // the script is no longer visible to it.
             return Run::FromStatus(bind::SetPref(c.word, c.kind, c.value[0].text));
         }},
        {{"ads"},
         {Choice({"ok", "fail"}, "the ad answer"),
          Optional(Of(K::NonNegative, "DELAY", "the delay"))},
         kSetup,
         "ad loads from now on succeed or fail, after DELAY seconds (0.5)",
         [](Run&, const Cmd& c) {
             return Run::FromStatus(
                 bind::SetAdAnswer(c.kind == "ok", c.numbers.empty() ? 0.5 : c.numbers[0]));
         }},
        {{"ad", "reward"},
         {},
         kSetup,
         "the ad being shown ends, and its reward is given",
         [](Run&, const Cmd&) { return Run::FromStatus(bind::EndAd(true)); }},
        {{"ad", "close"},
         {},
         kSetup,
         "the ad being shown is closed before its reward",
         [](Run&, const Cmd&) { return Run::FromStatus(bind::EndAd(false)); }},
        {{"review"},
         {Choice({"ok", "fail"}, "the review answer")},
         kSetup,
         "review requests and launches from now on succeed or fail",
         [](Run&, const Cmd& c) { return Run::FromStatus(bind::SetReviewAnswer(c.kind == "ok")); }},

        // --- time
        {{"wait"},
         {seconds},
         kTime,
         "lets SECONDS of time pass, in frames of 1/60 s",
         [](Run& r, const Cmd& c) {
             // The time is rounded to whole frames: `wait 0.5` runs 30.
             r.Frames(Run::FramesFor(c.numbers[0]));
             return Outcome::Pass();
         }},
        {{"frames"},
         {Of(K::Integer, "N", "the frame count"),
          Optional(After("at", Of(K::Positive, "SECONDS", "the frame length")))},
         kTime,
         "runs N frames of 1/60 s, or of SECONDS each (the game counts at most 1/3 s a frame)",
         [](Run& r, const Cmd& c) {
             r.Frames(c.numbers[0], c.numbers.size() > 1 ? c.numbers[1] : Run::kFrameSeconds);
             return Outcome::Pass();
         }},

        // --- input
        {{"tap"},
         {Sel()},
         kInput,
         "taps SEL's collider, as a press and release on it would",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             // A path or component type can select a hidden object, which a player couldn't press.
             // Failing here keeps a script from reaching something that isn't on the screen.
             if (!o->activeInHierarchy())
                 return Outcome::Fail("cannot tap " + o->path() + ": it is hidden");
             return Run::FromStatus(bind::FeedTap(*o));
         }},
        {{"touch"},
         {Of(K::Number, "X", "X"), Of(K::Number, "Y", "Y")},
         kInput,
         "presses and releases at screen pixels of 1280×720, through the UI and the tap ray",
         [](Run& r, const Cmd& c) {
             const glm::vec2 at(c.numbers[0], c.numbers[1]);
             // Press and release fall in separate frames, so the game gets to see the finger down
             // before it lifts. If the press fails nothing is held, and the command ends without a
             // release.
             if (auto st = bind::FeedTouch(at, true); !st.empty()) return Outcome::Fail(st);
             r.Frame();
             auto st = bind::FeedTouch(at, false);
             r.Frame();
             return Run::FromStatus(st);
         }},
        {{"swipe"},
         {Of(K::Number, "X", "X"), Of(K::Number, "Y", "Y"), Of(K::Number, "DX", "DX"),
          Of(K::Number, "DY", "DY"), Optional(seconds)},
         kInput,
         "drags a finger from X Y by DX DY screen pixels of 1280×720 (x right, y down) over "
         "SECONDS (one frame if none), then lifts it",
         [](Run& r, const Cmd& c) {
             const auto& n = c.numbers;
             const glm::vec2 from(n[0], n[1]), by(n[2], n[3]);
             // At least one frame of movement is made, also when no duration is given or it rounds
             // to zero.
             const double want = n.size() > 4 ? std::max(1.0, Run::FramesFor(n[4])) : 1;
             // The two extra frames are the ones after the press and after the release. Checking
             // the whole length before the press keeps a swipe that can't finish in game time from
             // leaving a finger down.
             if (!r.WithinGameTime((want + 2) * Run::kFrameSeconds)) return Outcome::Pass();
             const auto frames = static_cast<long long>(want);
             if (auto st = bind::FeedTouch(from, true); !st.empty()) return Outcome::Fail(st);
             r.Frame();
             for (long long i = 1; i <= frames && r.stopped.empty(); ++i) {
                 // Each position is computed from the start point, so rounding doesn't add up and
                 // the last move lands on the end: 100 pixels over 4 frames visits 25, 50, 75 and
                 // 100.
                 bind::FeedTouchMove(from + by * (static_cast<float>(i) / frames));
                 r.Frame();
             }
             auto st = bind::FeedTouch(from + by, false);
             r.Frame();
             return Run::FromStatus(st);
         }},
        {{"click"},
         {Sel()},
         kInput,
         "presses and releases on a UI element",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             if (!o->activeInHierarchy())
                 return Outcome::Fail("cannot click " + o->path() + ": it is hidden");
             return Run::FromStatus(bind::ClickUi(*o));
         }},
        {{"slide"},
         {Sel(), Of(K::Number, "VALUE", "the value")},
         kInput,
         "moves a slider to VALUE, firing its bindings",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             if (!o->activeInHierarchy())
                 return Outcome::Fail("cannot slide " + o->path() + ": it is hidden");
             return Run::FromStatus(bind::Slide(*o, static_cast<float>(c.numbers[0])));
         }},
        {{"call"},
         {Sel(), Field("handler"), Optional(Of(K::Number, "NUMBER", "the handler's argument"))},
         kInput,
         "calls a handler of SEL's component, with NUMBER when it takes one",
         [](Run& r, const Cmd& c) { return r.Call(c); }},
        {{"key"},
         {Of(K::Word, "NAME", "key name"), Choice({"down", "up"}, "the key action")},
         kInput,
         "presses or releases a key (\"escape\", \"f\", \"space\", \"up\", \"5\"…)",
         [](Run&, const Cmd& c) {
             return Run::FromStatus(bind::SetKey(c.word, c.kind == "down"));
         }},
        {{"walk"},
         {Of(K::Number, "X", "X"), Of(K::Number, "Y", "Y"), seconds},
         kInput,
         "holds the joystick for SECONDS (x right, y forward)",
         [](Run& r, const Cmd& c) {
             auto st = bind::HoldJoystick({c.numbers[0], c.numbers[1]});
             r.Frames(Run::FramesFor(c.numbers[2]));  // time passes even without a joystick
             // The joystick is released just when holding it worked, which keeps the first error
             // as the one reported.
             if (st.empty()) st = bind::ReleaseJoystick();
             return Run::FromStatus(st);
         }},
        {{"look"},
         {Of(K::Number, "DX", "DX"), Of(K::Number, "DY", "DY"), Optional(seconds)},
         kInput,
         "drags the look field by DX DY pixels (x right, y up), over SECONDS",
         [](Run& r, const Cmd& c) {
             const auto& n = c.numbers;
             const double want = n.size() > 2 ? std::max(1.0, Run::FramesFor(n[2])) : 1;
             if (!r.WithinGameTime(want * Run::kFrameSeconds)) return Outcome::Pass();
             const auto frames = static_cast<long long>(want);
             // The total movement is split evenly over the frames: 120 pixels in 0.5 s are 30
             // steps of 4. The count is at least 1, so the division is defined.
             const glm::vec2 step = glm::vec2(n[0], n[1]) / static_cast<float>(frames);
             bind::Status st;
             for (long long i = 0; i < frames && r.stopped.empty(); ++i) {
                 // After the first error nothing more is fed, but the remaining frames still run,
                 // so the command takes the same game time whether it works or not.
                 if (st.empty()) st = bind::FeedLook(step);
                 r.Frame();
             }
             if (st.empty()) st = bind::ReleaseLook();
             return Run::FromStatus(st);
         }},
        {{"pad"},
         {Of(K::Word, "BUTTON", "gamepad button"), Choice({"down", "up"}, "the button action")},
         kInput,
         "presses or releases a gamepad button: \"a\" at the crosshair, \"b\" back, \"start\" "
         "pause, \"rb\" the light, \"lb\" the battery (also \"x\", \"y\", \"back\", \"up\"…)",
         [](Run&, const Cmd& c) {
             eng::PadButton b;
             if (!eng::Input::PadButtonFromName(c.word, b))
                 return Outcome::Fail("unknown gamepad button \"" + c.word + "\"");
             if (c.kind == "down")
                 eng::Input::PadButtonDown(b);
             else
                 eng::Input::PadButtonUp(b);
             return Outcome::Pass();
         }},
        {{"pad", "stick"},
         {Choice({"left", "right"}, "the stick"), Of(K::Number, "X", "X"), Of(K::Number, "Y", "Y"),
          seconds},
         kInput,
         "holds a gamepad stick at X Y (x right, y up, each -1…1) for SECONDS, then centres it",
         [](Run& r, const Cmd& c) {
             const bool right = c.kind == "right";
             const auto x = right ? eng::PadAxis::RightX : eng::PadAxis::LeftX;
             const auto y = right ? eng::PadAxis::RightY : eng::PadAxis::LeftY;
             // The axes keep their values while the frames run and are centred afterwards. That
             // happens also when a limit cuts the wait short, as Frames simply returns.
             eng::Input::PadAxisMoved(x, static_cast<float>(c.numbers[0]));
             eng::Input::PadAxisMoved(y, static_cast<float>(c.numbers[1]));
             r.Frames(Run::FramesFor(c.numbers[2]));
             eng::Input::PadAxisMoved(x, 0.0f);
             eng::Input::PadAxisMoved(y, 0.0f);
             return Outcome::Pass();
         }},
        {{"pad", "unplug"},
         {},
         kInput,
         "the gamepad is pulled out: its buttons let go and its sticks centre",
         [](Run&, const Cmd&) {
             eng::Input::PadRemoved();
             return Outcome::Pass();
         }},
        {{"goto"},
         {Sel(), Sel("TARGET", "target selector")},
         kInput,
         "puts SEL where TARGET is",
         [](Run& r, const Cmd& c) {
             eng::Object *o = nullptr, *target = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             if (auto res = r.One(c.selectors[1], target); !res.ok) return res;
             return Run::FromStatus(bind::Teleport(*o, target->transform.position()));
         }},
        {{"place"},
         xyz({Sel()}, false),
         kInput,
         "puts SEL at X Y Z (world)",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             const auto& n = c.numbers;
             return Run::FromStatus(bind::Teleport(*o, glm::vec3(n[0], n[1], n[2])));
         }},
        {{"set"},
         {Sel(), Field(), Value(false)},
         kInput,
         "sets a field of SEL's component",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             Run::Member m = r.FieldOn(*o, c.typeName, c.member);
             if (!m.error.empty()) return Outcome::Fail(m.error);
             std::string err;
             json v = r.ValueFromTokens(c.value, err);
             // The field is written just when the tokens could be resolved. `err` then carries
             // either the selector's message or the reason the value was refused, so one test
             // below covers both.
             if (err.empty()) err = eng::SetFieldNow(*m.component, *m.field, v);
             if (!err.empty())
                 return Outcome::Fail("cannot set " + c.typeName + "." + c.member + ": " + err);
             return Outcome::Pass();
         }},
        {{"set", "static"},
         {Field(), Value(false)},
         kInput,
         "sets a static",
         [](Run& r, const Cmd& c) {
             std::string err;
             const eng::StaticInfo* st = Run::FindStatic(c.typeName, c.member, err);
             if (!st) return Outcome::Fail(err);
             json v = r.ValueFromTokens(c.value, err);
             if (!err.empty()) return Outcome::Fail(err);
             // The static's setter refuses a value of the wrong type by returning false, without a
             // reason. The message is put together from the type it wants and the tokens as
             // written.
             if (!st->set(v))
                 return Outcome::Fail("cannot set static " + c.typeName + "." + c.member +
                                      ": expected " + st->typeName + ", found " +
                                      DescribeTokens(c.value));
             return Outcome::Pass();
         }},
        {{"show"},
         {Sel()},
         kInput,
         "activates SEL",
         [](Run& r, const Cmd& c) { return r.SetActive(c.selectors[0], true); }},
        {{"hide"},
         {Sel()},
         kInput,
         "deactivates SEL",
         [](Run& r, const Cmd& c) { return r.SetActive(c.selectors[0], false); }},

        // --- repetition and inspection
        {{"each"},
         {Of(K::Each, "SEL: COMMAND [; COMMAND…]", "")},
         kInspect,
         "runs the commands for every object SEL matches, each as $",
         nullptr},
        {{"print"},
         {Sel(), Optional(Field())},
         kInspect,
         "prints SEL (shown or not, tag, position, components and their fields), or one field",
         [](Run& r, const Cmd& c) { return r.Print(c); }},
        {{"print", "static"},
         {Field()},
         kInspect,
         "prints a static",
         [](Run& r, const Cmd& c) {
             std::string err;
             auto v = r.StaticValue(c.typeName, c.member, err);
             if (!v) return Outcome::Fail(err);
             r.Say(c, "static " + c.typeName + "." + c.member + " = " + DescribeJson(*v));
             return Outcome::Pass();
         }},
        {{"print", "pref"},
         {Of(K::Word, "KEY", "pref key")},
         kInspect,
         "prints the stored value of KEY, of whatever type",
         [](Run& r, const Cmd& c) {
             json v;
             if (auto st = bind::GetPref(c.word, "", v); !st.empty()) return Outcome::Fail(st);
             r.Say(c, "pref " + c.word + " = " + DescribeJson(v));
             return Outcome::Pass();
         }},

        // --- checks
        {{"expect", "scene"},
         {Of(K::Word, "NAME", "scene name")},
         kChecks,
         "the running scene is NAME",
         [](Run& r, const Cmd& c) {
             eng::Scene* s = r.app.scene();
             if (s && s->name() == c.word) return Outcome::Pass();
             return Run::Expected("scene " + Quote(c.word), s ? Quote(s->name()) : "no scene");
         }},
        {{"expect", "active"},
         {Sel()},
         kChecks,
         "SEL is active in the hierarchy",
         [](Run& r, const Cmd& c) { return r.ExpectShown(c.selectors[0], true); }},
        {{"expect", "hidden"},
         {Sel()},
         kChecks,
         "SEL is not active in the hierarchy (for @tag: and @name:, none of them is)",
         [](Run& r, const Cmd& c) { return r.ExpectShown(c.selectors[0], false); }},
        {{"expect", "text"},
         {Sel(), Of(K::Quoted, "\"TEXT\"", "the text")},
         kChecks,
         "the text on SEL reads TEXT",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             std::string text;
             if (auto st = bind::TextOf(*o, text); !st.empty()) return Outcome::Fail(st);
             if (text == c.text) return Outcome::Pass();
             return Run::Expected("text " + Quote(c.text) + " on " + o->path(), Quote(text));
         }},
        {{"expect", "field"},
         {Sel(), Field(), Value(true)},
         kChecks,
         "a field of SEL's component holds VALUE (a reference: the object a selector names)",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             Run::Member m = r.FieldOn(*o, c.typeName, c.member);
             if (!m.error.empty()) return Outcome::Fail(m.error);
             // Read once, so that the value in the failure message is the same one that was
             // compared.
             const json actual = m.field->get(*m.component);
             if (r.Matches(actual, c.value, c.tolerance)) return Outcome::Pass();
             return Run::Expected(o->path() + " " + c.typeName + "." + c.member + " " +
                                      WithTolerance(DescribeTokens(c.value), c.tolerance),
                                  DescribeJson(actual));
         }},
        {{"expect", "static"},
         {Field(), Value(true)},
         kChecks,
         "a static holds VALUE",
         [](Run& r, const Cmd& c) {
             std::string err;
             auto v = r.StaticValue(c.typeName, c.member, err);
             if (!v) return Outcome::Fail(err);
             if (r.Matches(*v, c.value, c.tolerance)) return Outcome::Pass();
             return Run::Expected("static " + c.typeName + "." + c.member + " " +
                                      WithTolerance(DescribeTokens(c.value), c.tolerance),
                                  DescribeJson(*v));
         }},
        {{"expect", "pref"},
         {Of(K::Word, "KEY", "pref key"), Choice({"float", "int", "string"}, "the pref type"),
          PrefValue(true)},
         kChecks,
         "the store holds VALUE under KEY, read as that type",
         [](Run& r, const Cmd& c) {
             json v;
             if (auto st = bind::GetPref(c.word, c.kind, v); !st.empty()) return Outcome::Fail(st);
             if (r.Matches(v, c.value, c.tolerance)) return Outcome::Pass();
             return Run::Expected("pref " + c.word + " " + c.kind + " " +
                                      WithTolerance(DescribeTokens(c.value), c.tolerance),
                                  DescribeJson(v));
         }},
        {{"expect", "fill"},
         {Sel(), Of(K::Number, "VALUE", "the value"), Tolerance()},
         kChecks,
         "the fill amount of SEL's image",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             float v = 0;
             if (auto st = bind::FillOf(*o, v); !st.empty()) return Outcome::Fail(st);
             return r.Number(c, "fill of " + o->path(), v, true);
         }},
        {{"expect", "interactable"},
         {Sel(), Choice({"true", "false"}, "interactable")},
         kChecks,
         "SEL's button or slider takes presses, or not",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             bool v = false;
             if (auto st = bind::InteractableOf(*o, v); !st.empty()) return Outcome::Fail(st);
             if (v == (c.kind == "true")) return Outcome::Pass();
             return Run::Expected(o->path() + " interactable " + c.kind, v ? "true" : "false");
         }},
        {{"expect", "timescale"},
         {Of(K::Number, "VALUE", "the time scale"), Tolerance()},
         kChecks,
         "the engine's time scale",
         [](Run& r, const Cmd& c) { return r.Number(c, "timescale", eng::Time::scale, true); }},
        {{"expect", "quality"},
         {Of(K::Integer, "N", "the quality level")},
         kChecks,
         "the quality level (0–3)",
         [](Run& r, const Cmd& c) {
             int q = 0;
             if (auto st = bind::QualityLevel(q); !st.empty()) return Outcome::Fail(st);
             return r.Number(c, "quality", q, false);
         }},
        {{"expect", "volume"},
         {Sel(), Of(K::Number, "VALUE", "the value"), Tolerance()},
         kChecks,
         "the volume of SEL's audio source",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             float v = 0;
             if (auto st = bind::VolumeOf(*o, v); !st.empty()) return Outcome::Fail(st);
             return r.Number(c, "volume of " + o->path(), v, true);
         }},
        {{"expect", "played"},
         {Sel(), Of(K::Word, "CLIP", "clip name"), Of(K::Integer, "COUNT", "the count")},
         kChecks,
         "SEL's audio sources played CLIP COUNT times since the script began",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             int count = 0;
             if (auto st = bind::CountPlays(*o, c.word, count); !st.empty())
                 return Outcome::Fail(st);
             if (count == static_cast<int>(c.numbers[0])) return Outcome::Pass();
             return Run::Expected(
                 FormatNumber(c.numbers[0], false) + " plays of " + c.word + " on " + o->path(),
                 std::to_string(count));
         }},
        {{"expect", "log"},
         {Of(K::Quoted, "\"TEXT\"", "the log text")},
         kChecks,
         "a line logged since the script began contains TEXT",
         [](Run& r, const Cmd& c) {
             if (r.LoggedLine(c.text)) return Outcome::Pass();
             return Run::Expected("a log line containing " + Quote(c.text), "none");
         }},
        {{"expect", "opened"},
         {Of(K::Quoted, "\"URL\"", "the URL")},
         kChecks,
         "the game opened the link URL",
         [](Run&, const Cmd& c) {
             std::vector<std::string> urls;
             if (auto st = bind::OpenedLinks(urls); !st.empty()) return Outcome::Fail(st);
             // Every link opened so far is searched, not just the latest one, so the order of
             // several links doesn't matter. The failure lists all that were found.
             if (std::find(urls.begin(), urls.end(), c.text) != urls.end()) return Outcome::Pass();
             std::string found;
             for (const auto& u : urls) found += (found.empty() ? "" : ", ") + Quote(u);
             return Run::Expected("opened " + Quote(c.text),
                                  found.empty() ? "no link opened" : found);
         }},
        {{"expect", "ad"},
         {Choice({"shown", "none"}, "the ad state")},
         kChecks,
         "an ad is being shown, or none",
         [](Run&, const Cmd& c) {
             bool shown = false;
             if (auto st = bind::AdShown(shown); !st.empty()) return Outcome::Fail(st);
             if (shown == (c.kind == "shown")) return Outcome::Pass();
             return Run::Expected("ad " + c.kind, shown ? "an ad shown" : "none");
         }},
        {{"expect", "position"},
         xyz({Sel()}, true),
         kChecks,
         "SEL's world position",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             const auto& n = c.numbers;
             const glm::vec3 p = o->transform.position();
             bool ok = true;
             // Each axis is compared on its own, so the tolerance describes a box and not a
             // distance: with ± 4, being off by 3 in X and 4 in Y passes although the objects are
             // 5 apart.
             for (int i = 0; i < 3; ++i) ok = ok && NumbersMatch(p[i], n[i], true, c.tolerance);
             if (ok) return Outcome::Pass();
             return Run::Expected(
                 "position of " + o->path() + " " +
                     WithTolerance(FormatNumber(n[0], false) + " " + FormatNumber(n[1], false) +
                                       " " + FormatNumber(n[2], false),
                                   c.tolerance),
                 FormatNumber(p.x, true) + " " + FormatNumber(p.y, true) + " " +
                     FormatNumber(p.z, true));
         }},
        {{"expect", "count"},
         {Sel(), Of(K::Integer, "N", "the count")},
         kChecks,
         "N objects SEL matches are active (none matching is 0)",
         [](Run& r, const Cmd& c) { return r.ExpectCount(c); }},

        // --- animation, view and service checks
        {{"expect", "scale"},
         xyz({Sel()}, true),
         kMoreChecks,
         "SEL's local scale",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             const auto& n = c.numbers;
             // The object's own scale is read, without the scale of its parents, whereas the
             // position check above uses world coordinates.
             const glm::vec3 s = o->transform.localScale;
             bool ok = true;
             for (int i = 0; i < 3; ++i) ok = ok && NumbersMatch(s[i], n[i], true, c.tolerance);
             if (ok) return Outcome::Pass();
             return Run::Expected(
                 "scale of " + o->path() + " " +
                     WithTolerance(FormatNumber(n[0], false) + " " + FormatNumber(n[1], false) +
                                       " " + FormatNumber(n[2], false),
                                   c.tolerance),
                 FormatNumber(s.x, true) + " " + FormatNumber(s.y, true) + " " +
                     FormatNumber(s.z, true));
         }},
        {{"expect", "animator"},
         {Sel(), Of(K::Word, "PARAM", "the parameter name"),
          Choice({"true", "false"}, "the parameter's value")},
         kMoreChecks,
         "a bool parameter of SEL's animator",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             bool v = false;
             if (auto st = bind::AnimatorBool(*o, c.word, v); !st.empty()) return Outcome::Fail(st);
             if (v == (c.kind == "true")) return Outcome::Pass();
             return Run::Expected(o->path() + " animator " + c.word + " " + c.kind,
                                  v ? "true" : "false");
         }},
        {{"expect", "trigger"},
         {Sel(), Of(K::Word, "NAME", "trigger name"), Of(K::Integer, "COUNT", "the count")},
         kMoreChecks,
         "SEL's animator was sent trigger NAME COUNT times since the scene loaded",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             int count = 0;
             if (auto st = bind::AnimatorTriggers(*o, c.word, count); !st.empty())
                 return Outcome::Fail(st);
             if (count == static_cast<int>(c.numbers[0])) return Outcome::Pass();
             return Run::Expected(FormatNumber(c.numbers[0], false) + " sends of trigger " +
                                      c.word + " to " + o->path(),
                                  std::to_string(count));
         }},
        {{"expect", "state"},
         {Sel(), Of(K::Word, "STATE", "state name")},
         kMoreChecks,
         "SEL's animator is in STATE",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             std::string state;
             if (auto st = bind::AnimatorState(*o, state); !st.empty()) return Outcome::Fail(st);
             if (state == c.word) return Outcome::Pass();
             return Run::Expected(o->path() + " in state " + Quote(c.word), Quote(state));
         }},
        {{"expect", "camera"},
         {Sel()},
         kMoreChecks,
         "the frame is drawn from SEL's camera (the first enabled, shown one)",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             const eng::Camera* camera =
                 r.app.scene() ? eng::Camera::Main(*r.app.scene()) : nullptr;
             // The camera's owner is compared by identity, so two objects with the same name or
             // path aren't confused. Having no scene or no usable camera fails as "no camera".
             if (camera && &camera->object() == o) return Outcome::Pass();
             return Run::Expected("the frame drawn from " + o->path(),
                                  camera ? camera->object().path() : "no camera");
         }},
        {{"expect", "facing"},
         {Sel(), Sel("TARGET", "target selector"), Of(K::PlusMinus, "DEGREES", "the angle")},
         kMoreChecks,
         "SEL's forward axis points at TARGET, within DEGREES",
         [](Run& r, const Cmd& c) { return r.ExpectFacing(c); }},
        {{"expect", "framerate"},
         {Of(K::Integer, "N", "the frame rate")},
         kMoreChecks,
         "the frame rate the front end paces to (0: the display's own)",
         [](Run& r, const Cmd& c) {
             return r.Number(c, "framerate", eng::Time::targetFrameRate(), false);
         }},
        {{"expect", "controls"},
         {Choice({"shown", "hidden"}, "shown or hidden")},
         kMoreChecks,
         "the on-screen controls are drawn (touch is the input in use) or hidden (keys, mouse or "
         "gamepad)",
         [](Run&, const Cmd& c) {
             const char* found = eng::Input::touchInUse() ? "shown" : "hidden";
             // `kind` is a std::string, so this compares the characters and not the pointers.
             if (c.kind == found) return Outcome::Pass();
             return Run::Expected("controls " + c.kind, std::string("controls ") + found);
         }},
        {{"expect", "no", "log"},
         {Of(K::Quoted, "\"TEXT\"", "the log text")},
         kMoreChecks,
         "no line logged since the script began contains TEXT",
         [](Run& r, const Cmd& c) {
             // Looks at the whole log gathered so far and not just at what came after the previous
             // check. One early line makes this fail wherever it stands later in the script, and
             // the message quotes that line.
             if (const eng::Log::Line* line = r.LoggedLine(c.text))
                 return Run::Expected("no log line containing " + Quote(c.text), Quote(line->text));
             return Outcome::Pass();
         }},
        {{"expect", "review"},
         {Choice({"requested", "launched", "none"}, "the review step")},
         kMoreChecks,
         "the furthest the store's review flow got since the script began",
         [](Run&, const Cmd& c) {
             std::string step;
             if (auto st = bind::ReviewStep(step); !st.empty()) return Outcome::Fail(st);
             if (step == c.kind) return Outcome::Pass();
             return Run::Expected("review " + c.kind, step);
         }},
    };
}
}  // namespace

const std::vector<CommandSpec>& ScriptCommands() {
    // Built on the first call and left unchanged after that, so references and pointers to its
    // entries stay valid until the program ends.
    static const std::vector<CommandSpec> commands = MakeCommands();
    return commands;
}

// Names what should come next after an unfinished command, for use in a message. The words must
// equal a key exactly: "expect no" has an entry of its own, and anything without one gets the
// general phrase.
std::string CommandChoiceName(const std::vector<std::string>& words) {
    static const std::map<std::vector<std::string>, std::string> names = {
        {{"expect"}, "the kind of check"},
        {{"expect", "no"}, "what must not have happened"},
        {{"pref"}, "pref action"},
        {{"ad"}, "how the ad ends"},
    };
    auto it = names.find(words);
    return it == names.end() ? "the rest of the command" : it->second;
}

// The runner passes itself on while still being constructed, which works because CommandRunner's
// constructor just stores the reference. The app and the stream are borrowed as well and must
// outlive the runner.
ScriptRunner::ScriptRunner(eng::App& app, std::ostream& out)
    : impl_(std::make_unique<CommandRunner>(*this, app, out)) {}
// Defined here, where CommandRunner is a complete type, because destroying the unique_ptr needs
// its destructor.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::SetLimits(const ScriptLimits& limits) { impl_->limits = limits; }

RunTally ScriptRunner::Run(const Script& script) {
    impl_->script = &script;
    impl_->tally = {};
    impl_->stopped.clear();
    impl_->started = std::chrono::steady_clock::now();
    // The observer hears of the script before the first drain, so lines that were already waiting
    // reach it as part of this script.
    if (observer_) observer_->ScriptStarted(script.file);
    impl_->DrainLog();
    for (const auto& c : script.commands) {
        impl_->RunLine(c);
        // A failed command doesn't end the script; just a passed limit does. The line that ran
        // into it was already reported as a failure by then.
        if (!impl_->stopped.empty()) break;
    }
    // Sent also after a limit stopped the script, so a start is matched by an end. The script
    // pointer is cleared next, because the script belongs to the caller and may be gone after the
    // return.
    if (observer_) observer_->ScriptEnded();
    impl_->script = nullptr;
    return impl_->tally;
}

// Nothing runs when the text doesn't parse. The tally then has no passes or failures, just the
// syntax flag.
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
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer. If it fails, the path stays empty.
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        // The error code version of remove_all is used because an exception must not leave a
        // destructor. The test for an empty path skips the removal when no directory was made.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same directory a second time, perhaps while the other one is still
    // using it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
}  // namespace

// Runs the files in turn with one shared tally. A file that can't be read or parsed is reported
// and marked as a syntax error, and the remaining files still run, so the exit status speaks for
// the whole list.
int RunScriptFiles(const std::vector<std::string>& files, const RunOptions& options,
                   std::ostream& out) {
    RunTally total;
    eng::Log::SetStderrEnabled(options.echoLog);
    for (const auto& file : files) {
        std::error_code ec;
        // On some systems a folder can be opened as a stream and reads as empty, which would pass
        // for an empty script. It is therefore tested before the file is opened.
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
            total.syntaxError = true;
            continue;
        }
        // Declared outside the inner block so that it outlives the app and the call to EndScript.
        // The directory is then removed after the app using it is gone.
        std::optional<TempDir> temp;
        std::filesystem::path dir;
        // A directory named by the caller is created if needed and left in place afterwards;
        // otherwise each script gets a temporary one of its own.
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
            // The block makes the app's life end before EndScript. Inside it the runner is
            // declared after the app it refers to, so it is destroyed first.
            std::unique_ptr<eng::App> app = options.makeApp ? options.makeApp() : MakeGameApp();
            bind::PrepareApp(*app);
            // The resets come after the app was built and prepared, so that state and log lines
            // left by that work don't reach the script. Clearing the log must stay ahead of Run,
            // whose first drain would otherwise take those lines as the script's own.
            eng::App::Restart();
            eng::Time::Reset();
            eng::Input::Reset();
            eng::Random::Seed(0);
            eng::Log::ClearHistory();
            ScriptRunner runner(*app, out);
            runner.SetObserver(options.observer);
            runner.SetLimits(options.limits);
            total += runner.Run(std::get<Script>(parsed));
            // Closes the last scene while the app still exists and before EndScript is called, in
            // the same order as a relaunch.
            eng::App::Restart();
        }
        bind::EndScript();
    }
    // Printed also when files failed to parse, so the last line has the same form in any case.
    // Syntax errors aren't in these two numbers and show in the lines above it.
    out << total.passed << " passed, " << total.failed << " failed\n";
    return total.ExitStatus();
}

}  // namespace karanlik
