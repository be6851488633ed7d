#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace karanlik {

/// One word of a play-script line, as written.
struct ScriptToken {
    std::string text;
    bool quoted = false;  ///< written in double quotes (escapes already undone)
    int column = 1;       ///< 1-based, in characters
};

/// How a play script names objects.
///   /A/B/C              path
///   @Type  @Type#N      the object carrying the only (the N-th, from 1) live component
///   @Type[field=value]  the first whose field has that value (a text in double quotes:
///                       @Text[text="% 100"])
///   ….field  ….field[N] the object(s) a field of that component refers to (N from 0)
///   @tag:TAG  @name:N   active objects with that tag or name (the first, where one is needed)
///   $                   the object an `each` is visiting
struct Selector {
    enum class Kind { Path, Type, Tag, Name, Current };
    Kind kind = Kind::Path;
    std::string text;  ///< path, type, tag or name
    int nth = 0;       ///< @Type#N; 0 when not given
    std::string whereField;
    std::optional<ScriptToken> whereValue;
    std::string field;   ///< @Type.field
    int index = -1;      ///< @Type.field[N]
    std::string source;  ///< as written, for messages
    int column = 1;
};

class CommandRunner;  // the runner as the commands see it (app/runner.cpp)
struct Outcome;       // a command's pass, or its failure message (app/runner.cpp)
struct ScriptCommand;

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

/// Every command, in the documentation's order (app/runner.cpp).
const std::vector<CommandSpec>& ScriptCommands();
/// What the word after these first words of a command chooses, for syntax errors ("the kind
/// of check" after `expect`).
std::string CommandChoiceName(const std::vector<std::string>& words);
/// The command list, grouped, a command a line with its documentation (`karanlik run --help`).
std::string ScriptCommandHelp();

/// One parsed line (or one command of an `each` line). Which members are used depends on
/// the command's arguments (ArgSpec::Kind says where each goes).
struct ScriptCommand {
    const CommandSpec* command = nullptr;
    int line = 0;
    int column = 1;
    std::vector<Selector> selectors;  ///< SEL, and TARGET of goto
    std::string word;                 ///< scene or culture name, pref key, key name, clip, kind…
    std::string kind;                 ///< float|int|string, ok|fail, down|up, shown|none…
    std::string typeName;             ///< Type of Type.field / Type.handler
    std::string member;               ///< field or handler of Type.field / Type.handler
    std::vector<double> numbers;      ///< numeric arguments, in order
    std::vector<ScriptToken> value;   ///< VALUE of set, expect field, expect static, pref
    std::string text;                 ///< quoted TEXT or URL; the clock's "YYYY-MM-DD HH:MM:SS"
    std::optional<double> tolerance;  ///< `± TOL`
    std::vector<ScriptCommand> body;  ///< the commands of `each`
};

/// A parsed play script.
struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

/// Where and why a script does not parse.
struct SyntaxError {
    int line = 0;
    int column = 1;
    std::string message;
};

/// Parses a whole script; the first syntax error stops it.
std::variant<Script, SyntaxError> ParseScript(const std::string& file, const std::string& text);

/// Splits one line into tokens: whitespace separates, double quotes group (with \" and \\),
/// a `#` at the start of a word begins a comment. Returns an error for an unclosed quote.
std::optional<SyntaxError> TokenizeLine(const std::string& line, int lineNo,
                                        std::vector<ScriptToken>& out);

/// Parses one selector token ("@keys.anahtarlar[2]"); "" on success, else the message.
std::string ParseSelector(const ScriptToken& token, Selector& out);

}  // namespace karanlik
