#include "app/runner.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/runner_bindings.h"
#include "app/setup.h"
#include "engine/core/random.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/reflect.h"

namespace karanlik {
namespace bind = runner_bindings;
using json = nlohmann::json;

std::string FormatNumber(double value, bool isFloat) {
    if (value == 0) return "0";  // never "-0"
    char buf[64];
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::to_chars_result r = isFloat
                                 ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                                 : std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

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
        case json::value_t::array: {
            std::string out;
            for (const auto& e : j) {
                if (!out.empty()) out += ' ';
                out += DescribeJson(e);
            }
            return out;
        }
        default:
            return j.dump();
    }
}

std::string DescribeTokens(const std::vector<ScriptToken>& tokens) {
    std::string out;
    for (const auto& t : tokens) {
        if (!out.empty()) out += ' ';
        out += t.quoted ? Quote(t.text) : t.text;
    }
    return out;
}

std::string WithTolerance(const std::string& expected, const std::optional<double>& tol) {
    return tol ? expected + " ± " + FormatNumber(*tol, false) : expected;
}

bool ParseDouble(const std::string& s, double& out) {
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return !v.empty() && ec == std::errc() && end == v.data() + v.size();
}

bool NumbersMatch(double actual, double expected, bool actualIsFloat,
                  const std::optional<double>& tol) {
    if (tol)
        return std::fabs(actual - expected) <= *tol + 1e-6 * std::max(1.0, std::fabs(expected));
    // Fields are floats: compare at their precision, so 0.1 matches the float 0.1.
    if (actualIsFloat) return static_cast<float>(actual) == static_cast<float>(expected);
    return actual == expected;
}

bool TokenMatches(const json& actual, const ScriptToken& tok, const std::optional<double>& tol) {
    if (actual.is_number()) {
        double e = 0;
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
    if (t.quoted) return t.text;
    if (t.text == "true") return true;
    if (t.text == "false") return false;
    long long i = 0;
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), i);
    if (ec == std::errc() && end == t.text.data() + t.text.size()) return i;
    double d = 0;
    if (ParseDouble(t.text, d)) return d;
    return t.text;
}

/// The outcome of one line: ok, or the message printed after `FILE:LINE: `.
struct Outcome {
    bool ok = true;
    std::string message;
    static Outcome Pass() { return {}; }
    static Outcome Fail(std::string m) { return {false, std::move(m)}; }
};

bool IsLive(const eng::Component& c) { return c.alive() && c.object().alive(); }

void ReportSyntaxError(std::ostream& out, const std::string& file, const SyntaxError& err) {
    out << file << ':' << err.line << ':' << err.column << ": syntax error: " << err.message
        << '\n';
}

}  // namespace

// --- the runner ----------------------------------------------------------------------

struct ScriptRunner::Impl {
    ScriptRunner& self;
    eng::App& app;
    std::ostream& out;
    const Script* script = nullptr;
    eng::Object* current = nullptr;   // `$` inside each
    std::vector<eng::Log::Line> log;  // everything logged since the script began
    RunTally tally;

    Impl(ScriptRunner& s, eng::App& a, std::ostream& o) : self(s), app(a), out(o) {}

    // --- frames and the log ----------------------------------------------------------
    void DrainLog() {
        auto& history = eng::Log::History();
        if (history.empty()) return;
        for (const auto& line : history) {
            if (self.observer_) self.observer_->Logged(line, self.seconds());
            if (log.size() < 500000) log.push_back(line);
        }
        eng::Log::ClearHistory();
    }
    void Frame() {
        app.Frame(kFrameSeconds);
        ++self.frames_;
        bind::AdvanceClock(kFrameSeconds);
        DrainLog();
        if (self.observer_) self.observer_->Step(app, self.seconds());
    }
    void Frames(long long n) {
        for (long long i = 0; i < n; ++i) Frame();
    }
    static long long FramesFor(double seconds) { return std::llround(seconds / kFrameSeconds); }
    std::string LastError() {
        DrainLog();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->level == eng::LogLevel::Error) return it->text;
        return "";
    }

    // --- selectors -------------------------------------------------------------------
    struct Selection {
        std::vector<eng::Object*> objects;
        std::string error;
        bool nothing = false;  ///< the error is only that nothing matched
    };

    static Selection Error(std::string e) { return {{}, std::move(e), false}; }
    static Selection Nothing(std::string e) { return {{}, std::move(e), true}; }

    std::vector<eng::Component*> LiveComponents(const std::string& type) const {
        std::vector<eng::Component*> out;
        for (eng::Component* c : app.scene()->AllComponents())
            if (c->typeName() == type && IsLive(*c)) out.push_back(c);
        return out;
    }

    /// All objects `s` matches; for `one`, the single object it names (or an error).
    Selection Select(const Selector& s, bool one) {
        eng::Scene* scene = app.scene();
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
                    if (o.alive() && o.activeInHierarchy() &&
                        (byTag ? o.tag == s.text : o.name() == s.text))
                        sel.objects.push_back(&o);
                });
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
            if (!eng::Registry::Get().Find(s.text))
                return Error(s.source + ": unknown component type " + s.text);
            return Nothing(s.source + ": no live " + s.text + " in scene \"" + scene->name() +
                           "\"");
        }
        if (s.nth > 0) {
            if (s.nth > static_cast<int>(comps.size()))
                return Nothing(s.source + ": there are only " + std::to_string(comps.size()) +
                               " live " + s.text);
            comps = {comps[s.nth - 1]};
        } else if (s.whereValue) {
            std::vector<eng::Component*> matched;
            for (eng::Component* c : comps) {
                const eng::ClassInfo* info = eng::Registry::Get().Of(*c);
                const eng::FieldInfo* f = info ? info->FindField(s.whereField) : nullptr;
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
            return Error(s.source + " is ambiguous: " + std::to_string(comps.size()) + " live " +
                         s.text + " (use " + s.source.substr(0, 1 + s.text.size()) + "#1 … #" +
                         std::to_string(comps.size()) + ")");
        }
        Selection sel;
        if (s.field.empty()) {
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
            std::vector<eng::Object*> targets = f->targets(*c);
            if (s.index >= 0) {
                if (s.index >= static_cast<int>(targets.size()))
                    return Error(s.source + ": " + s.text + "." + s.field + " has " +
                                 std::to_string(targets.size()) + " elements");
                targets = {targets[s.index]};
            }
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
        std::string error;
    };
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
        Member m = ComponentOn(o, type);
        if (m.error.empty() && !(m.field = m.info->FindField(member)))
            m.error = type + " has no field " + member;
        return m;
    }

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
    std::optional<json> StaticValue(const std::string& type, const std::string& name,
                                    std::string& error) {
        const eng::StaticInfo* st = FindStatic(type, name, error);
        if (!st) return std::nullopt;
        return st->get();
    }

    json ValueFromTokens(const std::vector<ScriptToken>& tokens, std::string& error) {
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
            std::string err;
            json path = ValueFromTokens(expected, err);
            return err.empty() && path == actual;
        }
        return TokenMatches(actual, e, tol);
    }

    // --- commands --------------------------------------------------------------------
    Outcome One(const Selector& s, eng::Object*& o) {
        Selection sel = Select(s, true);
        if (!sel.error.empty()) return Outcome::Fail(sel.error);
        o = sel.objects[0];
        return Outcome::Pass();
    }
    static Outcome FromStatus(const bind::Status& st) {
        return st.empty() ? Outcome::Pass() : Outcome::Fail(st);
    }

    /// Closes the app as a quit would (the scene first, so nothing writes to the store
    /// afterwards), then opens it again: an emptied store for a new install, else the same.
    /// A reopened app holds no key and no finger down.
    Outcome Relaunch(bool newInstall) {
        eng::App::Restart();
        eng::Time::Reset();
        eng::Input::Reset();
        if (auto st = newInstall ? bind::OpenStoreFresh() : bind::ReopenStore(); !st.empty())
            return Outcome::Fail(st);
        if (!app.LoadNow("menu")) return Outcome::Fail(LastError());
        return Outcome::Pass();
    }

    Outcome Execute(const ScriptCommand& c) {
        eng::Object* o = nullptr;
        eng::Object* target = nullptr;
        const auto& n = c.numbers;
        switch (c.op) {
            case Op::Fresh:
                return Relaunch(true);
            case Op::Restart:
                return Relaunch(false);
            case Op::Scene:
                if (!app.LoadNow(c.word)) return Outcome::Fail(LastError());
                return Outcome::Pass();
            case Op::Seed:
                eng::Random::Seed(static_cast<uint64_t>(n[0]));
                return Outcome::Pass();
            case Op::Clock:
                return FromStatus(bind::SetClock(c.text));
            case Op::Culture:
                return FromStatus(bind::SetCulture(c.word));
            case Op::PrefSet:
                return FromStatus(bind::SetPref(c.word, c.kind, c.value[0].text));
            case Op::Ads:
                return FromStatus(bind::SetAdAnswer(c.kind == "ok", n.empty() ? 0.5 : n[0]));
            case Op::AdEnd:
                return FromStatus(bind::EndAd(c.kind == "reward"));
            case Op::Review:
                return FromStatus(bind::SetReviewAnswer(c.kind == "ok"));
            case Op::Wait:
                Frames(FramesFor(n[0]));
                return Outcome::Pass();
            case Op::Frames:
                Frames(static_cast<long long>(n[0]));
                return Outcome::Pass();
            case Op::Tap:
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                if (!o->activeInHierarchy())
                    return Outcome::Fail("cannot tap " + o->path() + ": it is hidden");
                return FromStatus(bind::FeedTap(*o));
            case Op::Touch: {
                if (auto st = bind::FeedTouch({n[0], n[1]}, true); !st.empty())
                    return Outcome::Fail(st);
                Frame();
                auto st = bind::FeedTouch({n[0], n[1]}, false);
                Frame();
                return FromStatus(st);
            }
            case Op::Click:
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                if (!o->activeInHierarchy())
                    return Outcome::Fail("cannot click " + o->path() + ": it is hidden");
                return FromStatus(bind::ClickUi(*o));
            case Op::Slide:
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                if (!o->activeInHierarchy())
                    return Outcome::Fail("cannot slide " + o->path() + ": it is hidden");
                return FromStatus(bind::Slide(*o, static_cast<float>(n[0])));
            case Op::Call:
                return Call(c);
            case Op::Key:
                return FromStatus(bind::SetKey(c.word, c.kind == "down"));
            case Op::Walk: {
                auto st = bind::HoldJoystick({n[0], n[1]});
                Frames(FramesFor(n[2]));  // time passes even when the joystick is missing
                if (st.empty()) st = bind::ReleaseJoystick();
                return FromStatus(st);
            }
            case Op::Look: {
                const long long frames = n.size() > 2 ? std::max(1LL, FramesFor(n[2])) : 1;
                const glm::vec2 step = glm::vec2(n[0], n[1]) / static_cast<float>(frames);
                bind::Status st;
                for (long long i = 0; i < frames; ++i) {
                    if (st.empty()) st = bind::FeedLook(step);
                    Frame();
                }
                if (st.empty()) st = bind::ReleaseLook();
                return FromStatus(st);
            }
            case Op::Goto:
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                if (auto r = One(c.selectors[1], target); !r.ok) return r;
                return FromStatus(bind::Teleport(*o, target->transform.position()));
            case Op::Place:
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                return FromStatus(bind::Teleport(*o, glm::vec3(n[0], n[1], n[2])));
            case Op::Set: {
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                Member m = FieldOn(*o, c.typeName, c.member);
                if (!m.error.empty()) return Outcome::Fail(m.error);
                std::string err;
                json v = ValueFromTokens(c.value, err);
                if (err.empty()) err = eng::SetFieldNow(*m.component, *m.field, v);
                if (!err.empty())
                    return Outcome::Fail("cannot set " + c.typeName + "." + c.member + ": " + err);
                return Outcome::Pass();
            }
            case Op::SetStatic: {
                std::string err;
                const eng::StaticInfo* st = FindStatic(c.typeName, c.member, err);
                if (!st) return Outcome::Fail(err);
                json v = ValueFromTokens(c.value, err);
                if (!err.empty()) return Outcome::Fail(err);
                if (!st->set(v))
                    return Outcome::Fail("cannot set static " + c.typeName + "." + c.member +
                                         ": expected " + st->typeName + ", found " +
                                         DescribeTokens(c.value));
                return Outcome::Pass();
            }
            case Op::Show:
            case Op::Hide:
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                o->SetActive(c.op == Op::Show);
                return Outcome::Pass();
            case Op::Print:
                return Print(c);
            case Op::PrintStatic: {
                std::string err;
                auto v = StaticValue(c.typeName, c.member, err);
                if (!v) return Outcome::Fail(err);
                Say(c, "static " + c.typeName + "." + c.member + " = " + DescribeJson(*v));
                return Outcome::Pass();
            }
            case Op::PrintPref: {
                json v;
                if (auto st = bind::GetPref(c.word, "", v); !st.empty()) return Outcome::Fail(st);
                Say(c, "pref " + c.word + " = " + DescribeJson(v));
                return Outcome::Pass();
            }
            case Op::Each:
                return Outcome::Pass();  // handled by RunLine
            default:
                return Check(c);
        }
    }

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
        h->call(h->isStatic ? nullptr : m.component,
                c.numbers.empty() ? 0.0f : static_cast<float>(c.numbers[0]));
        return Outcome::Pass();
    }

    void Say(const ScriptCommand& c, const std::string& text) {
        out << script->file << ':' << c.line << ": " << text << '\n';
    }

    Outcome Print(const ScriptCommand& c) {
        eng::Object* o = nullptr;
        if (auto r = One(c.selectors[0], o); !r.ok) return r;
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

    Outcome Check(const ScriptCommand& c) {
        eng::Object* o = nullptr;
        const auto& n = c.numbers;
        auto number = [&](const std::string& what, double actual, bool isFloat) {
            if (NumbersMatch(actual, n[0], isFloat, c.tolerance)) return Outcome::Pass();
            return Expected(what + " " + WithTolerance(FormatNumber(n[0], false), c.tolerance),
                            FormatNumber(actual, isFloat));
        };
        switch (c.op) {
            case Op::ExpectScene: {
                eng::Scene* s = app.scene();
                if (s && s->name() == c.word) return Outcome::Pass();
                return Expected("scene " + Quote(c.word), s ? Quote(s->name()) : "no scene");
            }
            case Op::ExpectActive:
            case Op::ExpectHidden: {
                const bool wantActive = c.op == Op::ExpectActive;
                const Selector& s = c.selectors[0];
                // @tag:/@name: see active objects only; "hidden" then means none of them is active.
                if (!wantActive &&
                    (s.kind == Selector::Kind::Tag || s.kind == Selector::Kind::Name) &&
                    app.scene()) {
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
                if (auto r = One(s, o); !r.ok) return r;
                if (o->activeInHierarchy() == wantActive) return Outcome::Pass();
                return Expected(o->path() + (wantActive ? " active" : " hidden"),
                                wantActive
                                    ? (o->activeSelf() ? "hidden (a parent is hidden)" : "hidden")
                                    : "active");
            }
            case Op::ExpectText: {
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                std::string text;
                if (auto st = bind::TextOf(*o, text); !st.empty()) return Outcome::Fail(st);
                if (text == c.text) return Outcome::Pass();
                return Expected("text " + Quote(c.text) + " on " + o->path(), Quote(text));
            }
            case Op::ExpectField: {
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                Member m = FieldOn(*o, c.typeName, c.member);
                if (!m.error.empty()) return Outcome::Fail(m.error);
                const json actual = m.field->get(*m.component);
                if (Matches(actual, c.value, c.tolerance)) return Outcome::Pass();
                return Expected(o->path() + " " + c.typeName + "." + c.member + " " +
                                    WithTolerance(DescribeTokens(c.value), c.tolerance),
                                DescribeJson(actual));
            }
            case Op::ExpectStatic: {
                std::string err;
                auto v = StaticValue(c.typeName, c.member, err);
                if (!v) return Outcome::Fail(err);
                if (Matches(*v, c.value, c.tolerance)) return Outcome::Pass();
                return Expected("static " + c.typeName + "." + c.member + " " +
                                    WithTolerance(DescribeTokens(c.value), c.tolerance),
                                DescribeJson(*v));
            }
            case Op::ExpectPref: {
                json v;
                if (auto st = bind::GetPref(c.word, c.kind, v); !st.empty())
                    return Outcome::Fail(st);
                if (Matches(v, c.value, c.tolerance)) return Outcome::Pass();
                return Expected("pref " + c.word + " " + c.kind + " " +
                                    WithTolerance(DescribeTokens(c.value), c.tolerance),
                                DescribeJson(v));
            }
            case Op::ExpectFill:
            case Op::ExpectVolume: {
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                float v = 0;
                const bool fill = c.op == Op::ExpectFill;
                if (auto st = fill ? bind::FillOf(*o, v) : bind::VolumeOf(*o, v); !st.empty())
                    return Outcome::Fail(st);
                return number((fill ? "fill of " : "volume of ") + o->path(), v, true);
            }
            case Op::ExpectInteractable: {
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                bool v = false;
                if (auto st = bind::InteractableOf(*o, v); !st.empty()) return Outcome::Fail(st);
                if (v == (c.kind == "true")) return Outcome::Pass();
                return Expected(o->path() + " interactable " + c.kind, v ? "true" : "false");
            }
            case Op::ExpectTimescale:
                return number("timescale", eng::Time::scale, true);
            case Op::ExpectQuality: {
                int q = 0;
                if (auto st = bind::QualityLevel(q); !st.empty()) return Outcome::Fail(st);
                return number("quality", q, false);
            }
            case Op::ExpectPlayed: {
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                int count = 0;
                if (auto st = bind::CountPlays(*o, c.word, count); !st.empty())
                    return Outcome::Fail(st);
                if (count == static_cast<int>(n[0])) return Outcome::Pass();
                return Expected(
                    FormatNumber(n[0], false) + " plays of " + c.word + " on " + o->path(),
                    std::to_string(count));
            }
            case Op::ExpectLog: {
                DrainLog();
                for (const auto& line : log)
                    if (line.text.find(c.text) != std::string::npos) return Outcome::Pass();
                return Expected("a log line containing " + Quote(c.text), "none");
            }
            case Op::ExpectOpened: {
                std::vector<std::string> urls;
                if (auto st = bind::OpenedLinks(urls); !st.empty()) return Outcome::Fail(st);
                if (std::find(urls.begin(), urls.end(), c.text) != urls.end())
                    return Outcome::Pass();
                std::string found;
                for (const auto& u : urls) {
                    if (!found.empty()) found += ", ";
                    found += Quote(u);
                }
                return Expected("opened " + Quote(c.text),
                                found.empty() ? "no link opened" : found);
            }
            case Op::ExpectAd: {
                bool shown = false;
                if (auto st = bind::AdShown(shown); !st.empty()) return Outcome::Fail(st);
                if (shown == (c.kind == "shown")) return Outcome::Pass();
                return Expected("ad " + c.kind, shown ? "an ad shown" : "none");
            }
            case Op::ExpectPosition: {
                if (auto r = One(c.selectors[0], o); !r.ok) return r;
                const glm::vec3 p = o->transform.position();
                bool ok = true;
                for (int i = 0; i < 3; ++i) ok = ok && NumbersMatch(p[i], n[i], true, c.tolerance);
                if (ok) return Outcome::Pass();
                return Expected(
                    "position of " + o->path() + " " +
                        WithTolerance(FormatNumber(n[0], false) + " " + FormatNumber(n[1], false) +
                                          " " + FormatNumber(n[2], false),
                                      c.tolerance),
                    FormatNumber(p.x, true) + " " + FormatNumber(p.y, true) + " " +
                        FormatNumber(p.z, true));
            }
            case Op::ExpectCount: {
                int count = 0;
                const Selector& s = c.selectors[0];
                // Counting is the one place an empty match is an answer, not a failure.
                if (app.scene() || s.kind == Selector::Kind::Current) {
                    Selection sel = Select(s, false);
                    if (!sel.error.empty() && !sel.nothing) return Outcome::Fail(sel.error);
                    for (eng::Object* obj : sel.objects) count += obj->activeInHierarchy();
                }
                if (count == static_cast<int>(n[0])) return Outcome::Pass();
                return Expected(FormatNumber(n[0], false) + " active for " + s.source,
                                std::to_string(count));
            }
            default:
                return Outcome::Fail("internal: not a check");
        }
    }

    // --- lines -----------------------------------------------------------------------
    /// `suffix` ends a failure's line, after the message, so that tools reading
    /// `FILE:LINE: expected …` see every failure alike.
    void Report(const ScriptCommand& c, const Outcome& r, const std::string& suffix = "") {
        if (r.ok) {
            if (IsCheck(c.op)) ++tally.passed;
            return;
        }
        ++tally.failed;
        out << script->file << ':' << c.line << ": " << r.message << suffix << '\n';
    }

    void RunLine(const ScriptCommand& c) {
        if (c.op != Op::Each) {
            Report(c, Execute(c));
        } else {
            // The set is fixed when the line begins; objects destroyed on the way are skipped.
            Selection sel = Select(c.selectors[0], false);
            if (!sel.error.empty()) {
                Report(c, Outcome::Fail(sel.error));
            } else {
                std::vector<std::pair<eng::Object*, std::weak_ptr<eng::LifeToken>>> visit;
                for (eng::Object* o : sel.objects) visit.emplace_back(o, o->life());
                for (auto& [obj, life] : visit) {
                    if (life.expired()) continue;
                    const std::string suffix = " (for $ = " + obj->path() + ")";
                    for (const auto& sub : c.body) {
                        current = life.expired() ? nullptr : obj;
                        Report(sub, Execute(sub), suffix);
                    }
                }
                current = nullptr;
            }
        }
        DrainLog();
        if (self.observer_) self.observer_->Step(app, self.seconds());
    }
};

ScriptRunner::ScriptRunner(eng::App& app, std::ostream& out)
    : impl_(std::make_unique<Impl>(*this, app, out)) {}
ScriptRunner::~ScriptRunner() = default;

RunTally ScriptRunner::Run(const Script& script) {
    impl_->script = &script;
    impl_->tally = {};
    if (observer_) observer_->ScriptStarted(script.file);
    impl_->DrainLog();
    for (const auto& c : script.commands) impl_->RunLine(c);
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
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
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
            std::unique_ptr<eng::App> app = options.makeApp ? options.makeApp() : MakeGameApp();
            bind::PrepareApp(*app);
            eng::App::Restart();
            eng::Time::Reset();
            eng::Input::Reset();
            eng::Random::Seed(0);
            eng::Log::ClearHistory();
            ScriptRunner runner(*app, out);
            runner.SetObserver(options.observer);
            total += runner.Run(std::get<Script>(parsed));
            eng::App::Restart();
        }
        bind::EndScript();
    }
    out << total.passed << " passed, " << total.failed << " failed\n";
    return total.ExitStatus();
}

}  // namespace karanlik
