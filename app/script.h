#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/script_commands.h"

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
