// Repetition and inspection: each, and the prints.
#include "app/runner_context.h"
#include "app/script_commands.h"
#include "engine/scene/reflect.h"

namespace karanlik {
namespace {
using json = nlohmann::json;

// Supplies the commands that repeat other commands over a selection and those that print objects,
// statics and prefs. A print looks up its target, turns the values into text and hands that to the
// runner's Say, without writing to the game. It fails when the target cannot be read, so a print
// can fail a script line too.
constexpr const char* kInspect = "Repetition and inspection";

// A type name on the line means one field is wanted, and the function returns after printing it;
// otherwise the whole object is described.
Outcome PrintObject(CommandRunner& r, const ScriptCommand& c) {
    eng::Object* o = nullptr;
    if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
    if (!c.typeName.empty()) {
        CommandRunner::Member m = r.FieldOn(*o, c.typeName, c.member);
        if (!m.error.empty()) return Outcome::Fail(m.error);
        r.Say(c, o->path() + " " + c.typeName + "." + c.member + " = " +
                     DescribeJson(m.field->get(*m.component)));
        return Outcome::Pass();
    }
    const glm::vec3 p = o->transform.position();
    std::string text = o->path() + (o->activeInHierarchy() ? " active" : " hidden") + ", tag " +
                       Quote(o->tag) + ", at " + FormatNumber(p.x, true) + " " +
                       FormatNumber(p.y, true) + " " + FormatNumber(p.z, true);
    for (auto& comp : o->components()) {
        // Destroyed components can still be in the list and are left out.
        if (!comp->alive()) continue;
        text += "\n  " + comp->typeName();
        // A component whose class is not registered is listed by its type name alone, without
        // fields, and the print still passes.
        if (const eng::ClassInfo* info = eng::Registry::Get().Of(*comp))
            for (const auto& f : info->fields)
                text += "\n    " + f.name + " = " + DescribeJson(f.get(*comp));
    }
    // The description is built up first and handed over in one call, so its lines stay together.
    r.Say(c, text);
    return Outcome::Pass();
}

/// each, and the prints.
void AddInspectRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    // The each row has nullptr where the others have code, so it must be handled before a row's
    // function is called.
    const std::vector<CommandSpec> rows = {
        {{"each"},
         {Of(K::Each, "SEL: COMMAND [; COMMAND…]", "")},
         kInspect,
         "runs the commands for every object SEL matches, each as $",
         nullptr},
        {{"print"},
         {Sel(), Optional(Field())},
         kInspect,
         "prints SEL (shown or not, tag, position, components and their fields), or one field",
         [](Run& r, const Cmd& c) { return PrintObject(r, c); }},
        {{"print", "static"},
         {Field()},
         kInspect,
         "prints a static",
         [](Run& r, const Cmd& c) {
             std::string err;
             auto v = r.StaticValue(c.typeName, c.member, err);
             // v is tested before it is read; err holds the reason when there is no such static.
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
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

}  // namespace

void AddInspectCommands(std::vector<CommandSpec>& table) { AddInspectRows(table); }

}  // namespace karanlik
