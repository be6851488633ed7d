// Checks: each passes or fails, and counts as one of either.
#include <algorithm>

#include "app/runner_context.h"
#include "app/script_commands.h"
#include "engine/core/time.h"

namespace karanlik {
namespace {
using json = nlohmann::json;

// Supplies the script commands that test the game and the code each one runs. A row ties a
// command's words and arguments to a lambda that gets the runner and the parsed command. Object
// checks resolve their selector to one object through One, read a value from it and compare; world
// checks read engine or service state directly. A value that cannot be read fails with its own
// reason, while a value that differs fails through a message naming what was wanted and what was
// found. No state is kept here between checks.
constexpr const char* kChecks = "Checks";

// Takes one of two routes. A hidden check by tag or name walks the scene and counts for itself;
// every other case, active checks by tag included, resolves to a single object and compares its
// hierarchy state. With no scene the hidden check also goes to One, which then supplies the
// result.
Outcome ExpectShown(CommandRunner& r, const Selector& s, bool wantActive) {
    // @tag:/@name: see active objects only; "hidden" then means none of them is active.
    if (!wantActive && (s.kind == Selector::Kind::Tag || s.kind == Selector::Kind::Name) &&
        r.app.scene()) {
        // any counts live matches whatever their state, active only those shown in the hierarchy.
        // Three objects with the tag, one of them shown, give any 3 and active 1, so the check
        // fails and reports "1 active".
        int active = 0, any = 0;
        r.app.scene()->ForEachObject([&](eng::Object& obj) {
            // Objects that are no longer alive are passed over, so a destroyed match cannot make a
            // hidden check pass or fail.
            if (!obj.alive() || (s.kind == Selector::Kind::Tag ? obj.tag : obj.name()) != s.text)
                return;
            ++any;
            active += obj.activeInHierarchy();
        });
        // This has to come before the test on active: a mistyped tag also leaves active at 0 and
        // would otherwise pass as hidden.
        if (any == 0) return Outcome::Fail(s.source + " matches no object");
        if (active == 0) return Outcome::Pass();
        return CommandRunner::Expected(s.source + " hidden", std::to_string(active) + " active");
    }
    eng::Object* o = nullptr;
    // o is used only once One has answered ok; its failure goes back to the script unchanged.
    if (auto res = r.One(s, o); !res.ok) return res;
    if (o->activeInHierarchy() == wantActive) return Outcome::Pass();
    // activeSelf tells two causes apart. An object whose own flag is on but which is not active in
    // the hierarchy is reported as hidden by a parent, so the reader knows to look further up the
    // path.
    return CommandRunner::Expected(
        o->path() + (wantActive ? " active" : " hidden"),
        wantActive ? (o->activeSelf() ? "hidden (a parent is hidden)" : "hidden") : "active");
}

// Counts only the active objects among the matches: five matches with two of them hidden give 3.
Outcome ExpectCount(CommandRunner& r, const ScriptCommand& c) {
    int count = 0;
    const Selector& s = c.selectors[0];
    // Counting is the one place an empty match is an answer, not a failure.
    if (r.app.scene() || s.kind == Selector::Kind::Current) {
        Selection sel = r.Select(s, false);
        // nothing marks the error that means no match, which is let through with count at 0. Other
        // selection errors still fail the check, so a broken selector is not mistaken for a count
        // of zero.
        if (!sel.error.empty() && !sel.nothing) return Outcome::Fail(sel.error);
        for (eng::Object* obj : sel.objects) count += obj->activeInHierarchy();
    }
    // The script's number is cast to int, so the comparison is exact and has no tolerance.
    if (count == static_cast<int>(c.numbers[0])) return Outcome::Pass();
    return CommandRunner::Expected(FormatNumber(c.numbers[0], false) + " active for " + s.source,
                                   std::to_string(count));
}

/// The scene, its objects' state, texts, fields, statics and prefs.
void AddSceneCheckRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    // Each row gives the command words, its arguments in script order, the help group, the help
    // line and the code. The argument list decides where parsed values land: selectors, numbers,
    // word, text, kind or value. A row whose arguments are reordered or extended therefore needs
    // the indices in its lambda changed to match.
    const std::vector<CommandSpec> rows = {
        {{"expect", "scene"},
         {Of(K::Word, "NAME", "scene name")},
         kChecks,
         "the running scene is NAME",
         [](Run& r, const Cmd& c) {
             eng::Scene* s = r.app.scene();
             // A null scene is a mismatch like a wrong name, but is reported as "no scene"; the
             // pointer is tested before the name is read.
             if (s && s->name() == c.word) return Outcome::Pass();
             return Run::Expected("scene " + Quote(c.word), s ? Quote(s->name()) : "no scene");
         }},
        {{"expect", "active"},
         {Sel()},
         kChecks,
         "SEL is active in the hierarchy",
         [](Run& r, const Cmd& c) { return ExpectShown(r, c.selectors[0], true); }},
        {{"expect", "hidden"},
         {Sel()},
         kChecks,
         "SEL is not active in the hierarchy (for @tag: and @name:, none of them is)",
         [](Run& r, const Cmd& c) { return ExpectShown(r, c.selectors[0], false); }},
        {{"expect", "text"},
         {Sel(), Of(K::Quoted, "\"TEXT\"", "the text")},
         kChecks,
         "the text on SEL reads TEXT",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             std::string text;
             // A non-empty status means no text could be read. It is returned before the
             // comparison, so an expected empty text cannot pass on an object that gave none.
             if (auto st = bind::TextOf(*o, text); !st.empty()) return Outcome::Fail(st);
             // The whole text must be equal, case and spaces included, unlike the log check, which
             // looks for a part of a line.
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
             // The error is looked at before m.field and m.component are followed, as both are
             // needed for the read below.
             if (!m.error.empty()) return Outcome::Fail(m.error);
             const json actual = m.field->get(*m.component);
             // The field is read as JSON and compared with the script's unparsed value tokens. The
             // same tokens and tolerance go into the failure text, so it shows the value as it was
             // tested.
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
             // v is dereferenced only after this test; a failed lookup leaves its reason in err.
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
             // kind is one of the three words the row allows and selects how the entry is read. A
             // missing key is no error: it yields the type's default, so a check against that
             // default also passes for a key that was never written.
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
             // The comparison turns the word into the wanted bool. With kind "false" and v false
             // it reads false == false, which passes.
             if (v == (c.kind == "true")) return Outcome::Pass();
             return Run::Expected(o->path() + " interactable " + c.kind, v ? "true" : "false");
         }},
    };
    // Rows go after whatever the table already holds; nothing is replaced or checked for
    // duplicates.
    table.insert(table.end(), rows.begin(), rows.end());
}

/// Time scale, quality, sound, the log, links, ads, positions and counts.
void AddWorldCheckRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    const std::vector<CommandSpec> rows = {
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
             // The count runs from the start of the script, not from the last check. If a clip
             // played twice before one check and once more before the next, the second must expect
             // 3.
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
             // A link must match as a whole, and one match anywhere in the list is enough, so
             // order, repeats and other links do not matter.
             if (std::find(urls.begin(), urls.end(), c.text) != urls.end()) return Outcome::Pass();
             std::string found;
             // The failure lists every link opened. The separator is added only once found has
             // text, so two links read as "a", "b" with no leading comma.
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
         Xyz({Sel()}, true),
         kChecks,
         "SEL's world position",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             // The object's world position is compared, so moving a parent changes the result even
             // if the object's own local position stays the same.
             return Run::Vector(c, "position of " + o->path(), o->transform.position());
         }},
        {{"expect", "count"},
         {Sel(), Of(K::Integer, "N", "the count")},
         kChecks,
         "N objects SEL matches are active (none matching is 0)",
         [](Run& r, const Cmd& c) { return ExpectCount(r, c); }},
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

}  // namespace

// Both groups append to the same table, so calling this twice on one table would enter each check
// twice.
void AddCheckCommands(std::vector<CommandSpec>& table) {
    AddSceneCheckRows(table);
    AddWorldCheckRows(table);
}

}  // namespace karanlik
