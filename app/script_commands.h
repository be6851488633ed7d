#pragma once
#include <string>
#include <vector>

/// The play-script command table: one table, read by the parser (`ScriptCommands`), its rows
/// added by the command groups, each in a file of its own (app/runner_commands_*.cpp). A new
/// command is a row in its group's file, and a line in content/README.md.
namespace karanlik {

class CommandRunner;   // the runner as the commands see it (app/runner_context.h)
struct Outcome;        // a command's pass, or its failure message (app/runner_context.h)
struct ScriptCommand;  // one parsed line (app/script.h)

/// One argument of a command: how the documentation writes it, what a syntax error calls it,
/// and (by its kind) where the parser puts it in the ScriptCommand.
struct ArgSpec {
    enum class Kind {
        Selector,     ///< → selectors
        Word,         ///< one word, or one quoted text → word
        Choice,       ///< one of `choices`, unquoted → kind
        Number,       ///< → numbers
        NonNegative,  ///< a number ≥ 0 → numbers
        Positive,     ///< a number > 0 → numbers
        Integer,      ///< a whole number ≥ 0 → numbers
        Quoted,       ///< a text in double quotes → text
        Member,       ///< Type.name → typeName, member
        Value,        ///< the rest of the line → value; with `tolerance`, a final ± TOL
        PrefValue,    ///< one word or quoted text → value; ± TOL with `tolerance`, but not for
                      ///< a string pref
        Tolerance,    ///< an optional ± TOL ending the line → tolerance; not shown
        PlusMinus,    ///< a required ± N → tolerance
        Clock,        ///< YYYY-MM-DD HH:MM:SS → text
        Each,         ///< SEL: COMMAND [; COMMAND…], read by the line parser
    };
    Kind kind = Kind::Word;
    std::string shown;  ///< "SEL", "SECONDS", "ok|fail"
    std::string what;   ///< "seconds", "the ad answer"
    std::vector<std::string> choices;
    bool optional = false;   ///< may be left off at the end of the line
    std::string keyword;     ///< written before the argument: `frames N at SECONDS`
    bool tolerance = false;  ///< Value and PrefValue: a trailing ± TOL is allowed
};

/// One command of the play-script language: its words, its arguments, what it does, and the
/// group the documentation lists it in. content/README.md lists exactly these rows.
struct CommandSpec {
    std::vector<std::string> words;  ///< "wait"; "expect", "no", "log"
    std::vector<ArgSpec> args;
    std::string group;  ///< "Setup", "Time", …, "Checks"
    std::string doc;    ///< one line
    /// Runs the command; null for `each`, which the runner runs itself.
    Outcome (*run)(CommandRunner&, const ScriptCommand&) = nullptr;

    /// Checks count as one pass or one fail.
    bool check() const { return words.front() == "expect"; }
    /// As the documentation writes it: `frames N [at SECONDS]`.
    std::string Syntax() const;
};

/// Every command, in the documentation's order: the groups' rows, as added below.
const std::vector<CommandSpec>& ScriptCommands();
/// What the word after these first words of a command chooses, for syntax errors ("the kind
/// of check" after `expect`).
std::string CommandChoiceName(const std::vector<std::string>& words);
/// The command list, grouped, a command a line with its documentation (`karanlik run --help`).
std::string ScriptCommandHelp();

/// Builders for a row's arguments.
namespace command_args {
using K = ArgSpec::Kind;
inline ArgSpec Of(K kind, std::string shown, std::string what) {
    ArgSpec a;
    a.kind = kind;
    a.shown = std::move(shown);
    a.what = std::move(what);
    return a;
}
inline ArgSpec Sel(std::string shown = "SEL", std::string what = "selector") {
    return Of(K::Selector, std::move(shown), std::move(what));
}
inline ArgSpec Choice(std::vector<std::string> choices, std::string what) {
    std::string shown;
    for (const auto& c : choices) shown += (shown.empty() ? "" : "|") + c;
    ArgSpec a = Of(K::Choice, shown, std::move(what));
    a.choices = std::move(choices);
    return a;
}
inline ArgSpec Field(std::string what = "field") { return Of(K::Member, "Type." + what, what); }
inline ArgSpec Value(bool tolerance) {
    ArgSpec a = Of(K::Value, "VALUE", "value");
    a.tolerance = tolerance;
    return a;
}
inline ArgSpec PrefValue(bool tolerance) {
    ArgSpec a = Of(K::PrefValue, "VALUE", "value");
    a.tolerance = tolerance;
    return a;
}
inline ArgSpec Tolerance() { return Of(K::Tolerance, "± TOL", "tolerance"); }
inline ArgSpec Optional(ArgSpec a) {
    a.optional = true;
    return a;
}
inline ArgSpec After(std::string keyword, ArgSpec a) {
    a.keyword = std::move(keyword);
    return a;
}
inline ArgSpec Seconds() { return Of(K::NonNegative, "SECONDS", "seconds"); }
/// `before`, then X Y Z, then an optional ± TOL.
inline std::vector<ArgSpec> Xyz(std::vector<ArgSpec> before, bool tolerance) {
    for (const char* axis : {"X", "Y", "Z"}) before.push_back(Of(K::Number, axis, axis));
    if (tolerance) before.push_back(Tolerance());
    return before;
}
}  // namespace command_args

/// The groups, in the order the table (and the documentation) lists them; each appends its
/// rows to `table`.
void AddSetupCommands(std::vector<CommandSpec>& table);      ///< Setup, Time
void AddInputCommands(std::vector<CommandSpec>& table);      ///< Input
void AddInspectCommands(std::vector<CommandSpec>& table);    ///< Repetition and inspection
void AddCheckCommands(std::vector<CommandSpec>& table);      ///< Checks
void AddViewCheckCommands(std::vector<CommandSpec>& table);  ///< Animation, view and service checks

}  // namespace karanlik
