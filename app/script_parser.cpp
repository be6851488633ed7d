/*
 * Parses play-script text into commands and prints the command table as help. ParseScript goes
 * line by line: TokenizeLine cuts the line into words, ReadVerb finds the table row that the first
 * words name, and ParseArgument reads each argument of that row through a LineParser into the
 * ScriptCommand. Errors inside a command are thrown as Fail and turned into a returned SyntaxError
 * by ParseScript, so a failed parse yields no partial script. TokenizeLine and ParseSelector
 * report errors by return value instead.
 */
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/script.h"
#include "app/script_commands.h"
#include "engine/platform/clock.h"

namespace karanlik {
namespace {

// True for UTF-8 bytes of the form 10xxxxxx. The letter `ı` is 0xC4 0xB1: 0xB1 & 0xC0 is 0x80, a
// continuation, while 0xC4 & 0xC0 is 0xC0, a start. Counting only the starts counts characters.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// std::from_chars takes no leading '+', so one is removed first. The whole text must be used up,
// so "3s" fails, and isfinite turns away "inf" and "nan", which from_chars reads. `out` may be
// written even when the result is false.
bool ParseNumber(const std::string& s, double& out) {
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return false;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && end == v.data() + v.size() && std::isfinite(out);
}

// Takes a leading '-' but no '+'. Empty text, trailing characters and values too large for long
// long all return false.
bool ParseInt(const std::string& s, long long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

/// Letters, digits, '_' and any byte of a multi-byte UTF-8 character (`anahtarsayısı`).
bool IsIdentChar(char c) {
    // The cast is needed because std::isalnum is undefined for negative values, which the bytes of
    // `ı` are where char is signed.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || (u & 0x80);
}

// all_of is true for an empty range, hence the separate test for empty. A digit may come first.
bool IsIdentifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), IsIdentChar);
}

// Has no base class, so a handler for std::exception would not stop it; LineParser has to run
// inside ParseScript's try block.
struct Fail {
    SyntaxError error;
};

/// Reads the tokens of one command, throwing Fail with the column of what is wrong.
class LineParser {
public:
    // `endColumn` is where an error points once the tokens have run out: the end of the line, or
    // the ';' that closes a command of `each`.
    LineParser(std::vector<ScriptToken> tokens, int line, int endColumn, bool insideEach)
        : t_(std::move(tokens)), line_(line), endColumn_(endColumn), insideEach_(insideEach) {}

    [[noreturn]] void Error(int column, const std::string& message) const {
        throw Fail{{line_, column, message}};
    }
    // Points at the next unread token, so it must be called before that token is consumed. With
    // nothing left on a line of four characters it reports column 5.
    [[noreturn]] void ErrorHere(const std::string& message) const {
        Error(at_ < t_.size() ? t_[at_].column : endColumn_, message);
    }

    bool done() const { return at_ >= t_.size(); }
    const ScriptToken* peek() const { return done() ? nullptr : &t_[at_]; }
    size_t remaining() const { return t_.size() - at_; }

    // The reference points into t_, which does not change after construction, so it outlives later
    // calls to next(); ReadVerb and the clock argument rely on that.
    const ScriptToken& next(const char* what) {
        if (done()) ErrorHere(std::string("missing ") + what);
        return t_[at_++];
    }
    // Takes bare and quoted tokens alike, so a name with spaces can be given in quotes.
    std::string word(const char* what) {
        const auto& tok = next(what);
        return tok.text;
    }
    // A quoted token matches no choice, even with the right letters. The position moves only on a
    // match, so the error can still point at the word.
    std::string oneOf(const char* what, const std::vector<std::string>& choices) {
        if (done()) ErrorHere(std::string("missing ") + what);
        const auto& tok = t_[at_];
        for (const auto& c : choices)
            if (tok.text == c && !tok.quoted) {
                ++at_;
                return tok.text;
            }
        std::string list;
        for (const auto& c : choices) {
            if (!list.empty()) list += '|';
            list += c;
        }
        Error(tok.column,
              std::string("expected ") + list + " for " + what + ", found \"" + tok.text + "\"");
    }
    // A number in quotes counts as text and is refused.
    double number(const char* what) {
        if (done()) ErrorHere(std::string("missing ") + what);
        const auto& tok = t_[at_];
        double v = 0;
        if (tok.quoted || !ParseNumber(tok.text, v))
            Error(tok.column,
                  std::string("expected a number for ") + what + ", found \"" + tok.text + "\"");
        ++at_;
        return v;
    }
    double nonNegative(const char* what) {
        // Taken before number() steps past the token, so a range error points at the number itself
        // and not at what follows it.
        const int col = done() ? endColumn_ : t_[at_].column;
        const double v = number(what);
        if (v < 0) Error(col, std::string(what) + " must not be negative");
        return v;
    }
    double positive(const char* what) {
        const int col = done() ? endColumn_ : t_[at_].column;
        const double v = number(what);
        if (v <= 0) Error(col, std::string(what) + " must be more than 0");
        return v;
    }
    // The message mentions the lower bound only when `min` is not negative. "2.5" fails, since
    // ParseInt must use up the whole word.
    long long integer(const char* what, long long min = 0) {
        if (done()) ErrorHere(std::string("missing ") + what);
        const auto& tok = t_[at_];
        long long v = 0;
        if (tok.quoted || !ParseInt(tok.text, v) || v < min)
            Error(tok.column, std::string("expected a whole number") +
                                  (min >= 0 ? " ≥ " + std::to_string(min) : "") + " for " + what +
                                  ", found \"" + tok.text + "\"");
        ++at_;
        return v;
    }
    std::string quoted(const char* what) {
        if (done()) ErrorHere(std::string("missing ") + what + " in double quotes");
        const auto& tok = t_[at_];
        if (!tok.quoted)
            Error(tok.column,
                  std::string("expected ") + what + " in double quotes, found " + tok.text);
        ++at_;
        return tok.text;
    }
    Selector selector(const char* what = "selector") {
        if (done()) ErrorHere(std::string("missing ") + what);
        const auto& tok = t_[at_];
        Selector s;
        if (tok.quoted)
            Error(tok.column, std::string("expected a ") + what + ", found a quoted text");
        if (std::string err = ParseSelector(tok, s); !err.empty()) Error(tok.column, err);
        // ParseSelector accepts `$` anywhere because it does not know the context; the rule is
        // kept here.
        if (s.kind == Selector::Kind::Current && !insideEach_)
            Error(tok.column, "$ stands for an object only inside each");
        ++at_;
        return s;
    }
    void member(std::string& type, std::string& name, const char* what) {
        if (done()) ErrorHere(std::string("missing Type.") + what);
        const auto& tok = t_[at_];
        // Splits at the first dot. A second dot lands in the name, where IsIdentifier refuses it,
        // so "Door.open.x" is an error.
        const auto dot = tok.text.find('.');
        if (tok.quoted || dot == std::string::npos || !IsIdentifier(tok.text.substr(0, dot)) ||
            !IsIdentifier(tok.text.substr(dot + 1)))
            Error(tok.column,
                  std::string("expected Type.") + what + ", found \"" + tok.text + "\"");
        type = tok.text.substr(0, dot);
        name = tok.text.substr(dot + 1);
        ++at_;
    }
    /// The rest of the line as a VALUE, with an optional `± TOL` at its end.
    void value(ScriptCommand& c, bool allowTolerance) {
        if (done()) ErrorHere("missing value");
        size_t end = t_.size();
        // The tolerance is looked for from the end, and three tokens must be left: a value, the ±
        // and its number. For `1 2 3 ± 0.1` the fourth of five tokens is ±, so the tolerance is
        // 0.1 and `end` drops to leave 1 2 3 as the value.
        if (allowTolerance && end - at_ >= 3 && IsPlusMinus(t_[end - 2])) {
            double tol = 0;
            if (!ParseNumber(t_[end - 1].text, tol) || tol < 0)
                Error(t_[end - 1].column,
                      "expected a tolerance ≥ 0 after ±, found \"" + t_[end - 1].text + "\"");
            c.tolerance = tol;
            end -= 2;
        }
        // Any ± still in the range is misplaced, as in `1 ± 2 3`, where the token before the last
        // is 2. Where no tolerance is allowed, a glued form such as `±0.1` is kept as an ordinary
        // value.
        for (size_t i = at_; i < end; ++i) {
            if (allowTolerance && IsGluedPlusMinus(t_[i])) Error(t_[i].column, kSpacedPlusMinus);
            if (IsPlusMinus(t_[i]))
                Error(t_[i].column,
                      allowTolerance ? "± must be followed by one tolerance at the end of the line"
                                     : "this check takes no tolerance");
            c.value.push_back(t_[i]);
        }
        // Everything up to the end is consumed, so no argument that needs a token can follow a
        // value in a command's row.
        at_ = t_.size();
    }
    /// An optional `± TOL` ending the line.
    void tolerance(ScriptCommand& c) {
        if (done()) return;
        if (IsGluedPlusMinus(t_[at_])) Error(t_[at_].column, kSpacedPlusMinus);
        // The token is left unread, so end() reports it as unexpected.
        if (!IsPlusMinus(t_[at_])) return;
        ++at_;
        c.tolerance = nonNegative("tolerance");
    }
    /// A required `± N` ending the line.
    void plusMinus(ScriptCommand& c, const char* what) {
        // Unlike tolerance(), running out of tokens is an error here.
        if (done()) ErrorHere(std::string("missing ± ") + what);
        if (IsGluedPlusMinus(t_[at_])) Error(t_[at_].column, kSpacedPlusMinus);
        if (!IsPlusMinus(t_[at_]))
            Error(t_[at_].column,
                  std::string("expected ± ") + what + ", found \"" + t_[at_].text + "\"");
        ++at_;
        c.tolerance = nonNegative(what);
    }
    void end() {
        if (!done())
            Error(t_[at_].column, "unexpected \"" + t_[at_].text + "\" at the end of the command");
    }

    static bool IsPlusMinus(const ScriptToken& t) {
        return !t.quoted && (t.text == "±" || t.text == "+-");
    }
    /// `±0.1`, `29±0.1`, `+-0.1`: a ± run together with a number. ± is a word of its own,
    /// so these fail the line rather than be read as a value.
    static bool IsGluedPlusMinus(const ScriptToken& t) {
        // A ± is found anywhere in the word, but the ASCII form only at its start.
        return !t.quoted && !IsPlusMinus(t) &&
               (t.text.find("±") != std::string::npos || t.text.rfind("+-", 0) == 0);
    }
    static constexpr const char* kSpacedPlusMinus =
        "± stands apart from its numbers: write VALUE ± TOL";

private:
    std::vector<ScriptToken> t_;
    size_t at_ = 0;
    int line_;
    int endColumn_;
    bool insideEach_;
};

bool ValidClock(const std::string& date, const std::string& time) {
    int y, mo, d, h, mi, s;
    char tail;
    // The lengths force zero padding: "9:05:00" has seven characters and fails. In the scans
    // below, %c matches only if something follows the last number, which makes the count 4 instead
    // of 3 and fails the text.
    if (date.size() != 10 || time.size() != 8) return false;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail) != 3) return false;
    if (std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &h, &mi, &s, &tail) != 3) return false;
    return eng::DateTime::From(y, mo, d, h, mi, s).has_value();
}

/// The command a line's first words name, read off the command table: the longest run of
/// words some command begins with; a command whose words are a prefix of others (`set`,
/// `print`) takes the line when the next word chooses none of them.
const CommandSpec& ReadVerb(LineParser& p, const ScriptToken& verb) {
    // Grows by one word a turn. For `expect no log` it goes from {expect} to {expect, no} to
    // {expect, no, log}, and the row is returned once no longer one fits the next word. The caller
    // has already consumed the verb.
    std::vector<std::string> words{verb.text};
    auto startsWith = [&](const CommandSpec& spec) {
        // The size test must come first, because std::equal reads as many words from the row as
        // `words` holds.
        return spec.words.size() >= words.size() &&
               std::equal(words.begin(), words.end(), spec.words.begin());
    };
    for (;;) {
        const CommandSpec* exact = nullptr;
        std::vector<const CommandSpec*> longer;
        for (const CommandSpec& spec : ScriptCommands()) {
            if (!startsWith(spec)) continue;
            if (spec.words.size() == words.size())
                exact = &spec;
            else
                longer.push_back(&spec);
        }
        // Can happen only on the first turn, since a word added later came from a row that still
        // matches. Naming the verb alone is therefore enough.
        if (!exact && longer.empty()) p.Error(verb.column, "unknown command \"" + verb.text + "\"");
        const ScriptToken* next = p.peek();
        const size_t at = words.size();
        // Longer commands are tried before `exact` is accepted. A quoted word cannot extend a
        // command; it is left to be read as an argument.
        if (next && !next->quoted)
            for (const CommandSpec* spec : longer)
                if (spec->words[at] == next->text) {
                    words.push_back(p.next("command").text);
                    break;
                }
        // `at` holds the old size, so a larger one means a word was taken and the rows must be
        // matched again.
        if (words.size() > at) continue;
        if (exact) return *exact;
        // The hint lists the choices in the group of the first command they begin: after
        // `expect`, the core checks, as this error has always named them; `karanlik run
        // --help` lists every command.
        std::string list;
        for (const CommandSpec* spec : longer) {
            if (spec->group != longer.front()->group) continue;
            const std::string& w = spec->words[at];
            // Several rows can share a word at this position. The bars make the comparison
            // whole-word: with a list of "logs|no", "|log|" is not found, so `log` is still added.
            if (("|" + list + "|").find("|" + w + "|") != std::string::npos) continue;
            if (!list.empty()) list += '|';
            list += w;
        }
        const std::string what = CommandChoiceName(words);
        if (!next) p.ErrorHere("missing " + what);
        p.Error(next->column,
                "expected " + list + " for " + what + ", found \"" + next->text + "\"");
    }
}

// Selectors and numbers are appended in order, while `word`, `kind`, `text` and the member names
// are overwritten. A row with two Word arguments would keep just the second.
void ParseArgument(LineParser& p, ScriptCommand& c, const ArgSpec& a) {
    using K = ArgSpec::Kind;
    const char* what = a.what.c_str();
    switch (a.kind) {
        case K::Selector:
            c.selectors.push_back(p.selector(what));
            break;
        case K::Word:
            c.word = p.word(what);
            break;
        case K::Choice:
            c.kind = p.oneOf(what, a.choices);
            break;
        case K::Number:
            c.numbers.push_back(p.number(what));
            break;
        case K::NonNegative:
            c.numbers.push_back(p.nonNegative(what));
            break;
        case K::Positive:
            c.numbers.push_back(p.positive(what));
            break;
        case K::Integer:
            // Whole numbers share the vector of doubles, which holds them exactly up to 2^53.
            c.numbers.push_back(static_cast<double>(p.integer(what)));
            break;
        case K::Quoted:
            c.text = p.quoted(what);
            break;
        case K::Member:
            p.member(c.typeName, c.member, what);
            break;
        case K::Value:
            p.value(c, a.tolerance);
            break;
        case K::PrefValue:
            // Reads `kind`, so the choice that names the pref's type has to come before the value
            // in the row.
            p.value(c, a.tolerance && c.kind != "string");
            // value() has either failed or stored at least one token, so a size other than 1 means
            // that value[1] exists.
            if (c.value.size() != 1)
                p.Error(c.value[1].column, "a pref value is one word or one quoted text");
            break;
        case K::Tolerance:
            p.tolerance(c);
            break;
        case K::PlusMinus:
            p.plusMinus(c, what);
            break;
        case K::Clock: {
            const ScriptToken& date = p.next("date YYYY-MM-DD");
            const ScriptToken& time = p.next("time HH:MM:SS");
            if (!ValidClock(date.text, time.text))
                p.Error(date.column, "expected a clock as YYYY-MM-DD HH:MM:SS, found \"" +
                                         date.text + " " + time.text + "\"");
            // The two words are joined by one space, however far apart they stood in the line.
            c.text = date.text + " " + time.text;
            break;
        }
        case K::Each:
            p.ErrorHere("internal: each is read by the line parser");
    }
}

void ParseCommand(LineParser& p, ScriptCommand& c, bool insideEach) {
    const ScriptToken& verbTok = p.next("command");
    c.column = verbTok.column;
    if (verbTok.quoted) p.Error(verbTok.column, "expected a command, found a quoted text");
    if (verbTok.text == "each")
        p.Error(verbTok.column,
                insideEach ? "each cannot be nested" : "internal: each handled by the line parser");
    c.command = &ReadVerb(p, verbTok);
    // Arguments are read strictly in the row's order, each one starting where the previous one
    // stopped.
    for (const ArgSpec& a : c.command->args) {
        // For `frames N [at SECONDS]`, a following `at` is consumed and the seconds are read. If
        // the line ends after N the argument is skipped; if some other word follows it is skipped
        // too, and end() then reports that word.
        if (!a.keyword.empty()) {
            const ScriptToken* k = p.peek();
            if (k && !k->quoted && k->text == a.keyword)
                p.next(a.keyword.c_str());
            else if (a.optional)
                continue;
            else
                p.ErrorHere("missing " + a.keyword + " " + a.shown);
        } else if (a.optional && p.done()) {
            // Without a keyword an optional argument is skipped only at the end of the line. With
            // tokens left it must parse, so such arguments belong last in a row.
            continue;
        }
        ParseArgument(p, c, a);
    }
    p.end();
}

const CommandSpec& EachCommand() {
    // Looked up once; the pointer stays valid because the table is static. The table must hold a
    // row whose only word is `each`.
    static const CommandSpec* each = [] {
        for (const CommandSpec& spec : ScriptCommands())
            if (spec.words == std::vector<std::string>{"each"}) return &spec;
        return static_cast<const CommandSpec*>(nullptr);
    }();
    assert(each && "the command table lacks each");
    return *each;
}

// The column just past the last character, so 1 for an empty line. Subtracting 1 gives the width
// in characters, as ScriptCommandHelp does.
int ColumnAfter(const std::string& line) {
    int col = 1;
    for (char ch : line)
        if (!IsContinuationByte(ch)) ++col;
    return col;
}

}  // namespace

std::string CommandSpec::Syntax() const {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    for (const ArgSpec& a : args) {
        if (a.kind == ArgSpec::Kind::Tolerance) continue;  // told once, for every number
        // The sign is added here, so a PlusMinus argument's `shown` names only the number. The
        // keyword is put in front before the brackets go on, so both stand inside them.
        std::string shown = a.kind == ArgSpec::Kind::PlusMinus ? "± " + a.shown : a.shown;
        if (!a.keyword.empty()) shown = a.keyword + " " + shown;
        out += " " + (a.optional ? "[" + shown + "]" : shown);
    }
    return out;
}

std::string ScriptCommandHelp() {
    std::string out = "Play-script commands:\n";
    std::string group;
    // Widths are in characters, not bytes: ± takes two bytes but one column, and byte counts would
    // push its row out of line.
    size_t width = 0;
    for (const CommandSpec& spec : ScriptCommands())
        width = std::max(width, static_cast<size_t>(ColumnAfter(spec.Syntax()) - 1));
    for (const CommandSpec& spec : ScriptCommands()) {
        // A heading is printed whenever the group changes, so rows of one group must be adjacent
        // in the table or their heading appears twice.
        if (spec.group != group) {
            group = spec.group;
            out += "\n" + group + ":\n";
        }
        const std::string syntax = spec.Syntax();
        // `width` is the largest syntax width, so the subtraction cannot go below zero. With a
        // width of 20, a syntax of 12 characters gets 10 spaces and the longest gets 2.
        out += "  " + syntax +
               std::string(width + 2 - static_cast<size_t>(ColumnAfter(syntax) - 1), ' ') +
               spec.doc + "\n";
    }
    return out;
}

std::optional<SyntaxError> TokenizeLine(const std::string& line, int lineNo,
                                        std::vector<ScriptToken>& out) {
    size_t i = 0;
    int col = 1;
    // Moves `i` past a whole UTF-8 character and `col` by one. Both must move only through this,
    // or the columns in error messages drift from the text.
    auto advance = [&] {
        ++i;
        while (i < line.size() && IsContinuationByte(line[i])) ++i;
        ++col;
    };
    while (i < line.size()) {
        const char ch = line[i];
        // '\r' counts as space, since std::getline leaves it at the end of a line written with
        // CRLF.
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            advance();
            continue;
        }
        if (ch == '#') break;  // a comment, at the start of a word only (`@Type#2` is a selector)
        ScriptToken tok;
        tok.column = col;
        // A token of its own even without spaces around it: `a;b` gives three tokens. Inside
        // quotes it is plain text.
        if (ch == ';') {
            tok.text = ";";
            advance();
            out.push_back(std::move(tok));
            continue;
        }
        if (ch == '"') {
            tok.quoted = true;
            advance();
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    closed = true;
                    advance();
                    break;
                }
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    tok.text += line[i + 1];
                    advance();
                    advance();
                    continue;
                }
                const size_t start = i;
                advance();
                tok.text += line.substr(start, i - start);
            }
            if (!closed) return SyntaxError{lineNo, tok.column, "unclosed double quote"};
            // Text that touches the closing quote, as in `"a"b`, is an error and does not become a
            // second token.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ';' &&
                line[i] != '\r')
                return SyntaxError{lineNo, col, "expected a space after the closing quote"};
            out.push_back(std::move(tok));
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
               line[i] != ';') {
            if (line[i] == '"') {
                // Only the value of a selector's [field="value"] may be quoted inside a word;
                // it is kept as written, quotes and escapes, for the selector to read.
                const bool selectorValue = tok.text.size() > 1 && tok.text.front() == '@' &&
                                           tok.text.back() == '=' &&
                                           tok.text.find('[') != std::string::npos;
                // In `@Text[text="% 100"]` the word so far is `@Text[text=`, which passes. In
                // `a"b` it is `a`, which does not.
                if (!selectorValue) return SyntaxError{lineNo, col, "a double quote inside a word"};
                const int quoteColumn = col;
                tok.text += '"';
                advance();
                bool closed = false;
                while (i < line.size()) {
                    // An escaped pair is copied whole, so its quote does not end the value.
                    // `closed` is set before the copy, so the closing quote is kept as well.
                    const size_t start = i;
                    if (line[i] == '"') closed = true;
                    const bool escape = line[i] == '\\' && i + 1 < line.size() &&
                                        (line[i + 1] == '"' || line[i + 1] == '\\');
                    advance();
                    if (escape) advance();
                    tok.text += line.substr(start, i - start);
                    if (closed) break;
                }
                if (!closed) return SyntaxError{lineNo, quoteColumn, "unclosed double quote"};
                // The same word goes on after the closing quote, so `]` and a following `.field`
                // stay in this token.
                continue;
            }
            const size_t start = i;
            advance();
            tok.text += line.substr(start, i - start);
        }
        out.push_back(std::move(tok));
    }
    return std::nullopt;
}

std::string ParseSelector(const ScriptToken& token, Selector& s) {
    const std::string& t = token.text;
    // Set before any check, so they are filled even when parsing fails. Members the token does not
    // mention keep what they held, so the caller should pass a fresh Selector.
    s.source = t;
    s.column = token.column;
    if (t == "$") {
        s.kind = Selector::Kind::Current;
        return "";
    }
    if (t.empty()) return "empty selector";
    if (t.front() == '/') {
        if (t.size() == 1) return "selector \"/\" names no object";
        if (t.find("//") != std::string::npos) return "empty name in path \"" + t + "\"";
        s.kind = Selector::Kind::Path;
        s.text = t;
        return "";
    }
    if (t.front() != '@')
        return "expected a selector (/Path, @Type, @tag:TAG, @name:NAME), found \"" + t + "\"";
    std::string_view rest = std::string_view(t).substr(1);
    // Tried before the type, because "tag:" would otherwise be read as a type named `tag` followed
    // by a stray ':'. Everything after the prefix is the name, dots and brackets included.
    for (auto [prefix, kind] : {std::pair{std::string_view("tag:"), Selector::Kind::Tag},
                                std::pair{std::string_view("name:"), Selector::Kind::Name}}) {
        if (rest.substr(0, prefix.size()) == prefix) {
            s.kind = kind;
            s.text = rest.substr(prefix.size());
            if (s.text.empty())
                return "missing " + std::string(prefix.substr(0, prefix.size() - 1)) + " in \"" +
                       t + "\"";
            return "";
        }
    }
    s.kind = Selector::Kind::Type;
    size_t i = 0;
    // The offset of the first character that cannot be in an identifier; it equals `from` when
    // there is no identifier there.
    auto identEnd = [&](size_t from) {
        size_t j = from;
        while (j < rest.size() && IsIdentChar(rest[j])) ++j;
        return j;
    };
    i = identEnd(0);
    if (i == 0) return "expected a component type after @ in \"" + t + "\"";
    s.text = rest.substr(0, i);
    // Reads digits at `i` and moves past them. A `close` of 0 means that no closing character is
    // expected. A sign is not a digit, so "-1" is refused.
    auto readIndex = [&](char close, int& out, int min) -> std::string {
        const size_t startDigits = i;
        while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) ++i;
        if (i == startDigits) return "expected a number in \"" + t + "\"";
        long long v = 0;
        std::from_chars(rest.data() + startDigits, rest.data() + i, v);
        // The upper limit also keeps the cast to int in range.
        if (v < min || v > 1000000)
            return min == 1 ? "@Type#N counts from 1 in \"" + t + "\""
                            : "index out of range in \"" + t + "\"";
        out = static_cast<int>(v);
        if (close) {
            if (i >= rest.size() || rest[i] != close)
                return std::string("expected '") + close + "' in \"" + t + "\"";
            ++i;
        }
        return "";
    };
    // `#N` and `[field=value]` exclude each other: in `@Type#2[a=b]` the bracket is left over and
    // fails at the final check. Either may be followed by `.field`.
    if (i < rest.size() && rest[i] == '#') {
        ++i;
        if (auto e = readIndex(0, s.nth, 1); !e.empty()) return e;
    } else if (i < rest.size() && rest[i] == '[') {
        const size_t eq = rest.find('=', i);
        const size_t firstClose = rest.find(']', i);
        // A ']' ahead of the '=' means the bracket closed without a field and value, as in
        // `@Type[2]`, where an index is allowed only after `.field`.
        if (eq == std::string::npos || (firstClose != std::string::npos && firstClose < eq))
            return "expected [field=value] in \"" + t + "\"";
        s.whereField = rest.substr(i + 1, eq - i - 1);
        if (!IsIdentifier(s.whereField))
            return "expected a field name in [field=value] in \"" + t + "\"";
        ScriptToken value;
        // `eq` counts from after the '@', so one is added for that sign and one to step past the
        // '='. For `@Text[text=5]` at column 1, `eq` is 9 and the value is at column 12.
        value.column = token.column + static_cast<int>(eq + 2);
        size_t j = eq + 1;
        if (j < rest.size() && rest[j] == '"') {
            // [field="text"]: a text, which may hold spaces and ']' (\" and \\ as in texts).
            value.quoted = true;
            bool closed = false;
            // The tokenizer kept the escapes as written; they are undone here. On success `j`
            // stops just after the closing quote, where the ']' must be.
            for (++j; j < rest.size(); ++j) {
                if (rest[j] == '"') {
                    closed = true;
                    ++j;
                    break;
                }
                if (rest[j] == '\\' && j + 1 < rest.size() &&
                    (rest[j + 1] == '"' || rest[j + 1] == '\\'))
                    ++j;
                value.text += rest[j];
            }
            if (!closed) return "unclosed double quote in \"" + t + "\"";
            if (j >= rest.size() || rest[j] != ']')
                return "expected ']' after the quoted value in \"" + t + "\"";
        } else {
            // An unquoted value ends at the first ']', so a value that contains one needs quotes.
            const size_t close = rest.find(']', j);
            if (close == std::string::npos) return "expected [field=value] in \"" + t + "\"";
            value.text = rest.substr(j, close - j);
            j = close;
        }
        s.whereValue = value;
        // Both branches leave `j` on the ']', so parsing goes on just after it.
        i = j + 1;
    }
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        const size_t j = identEnd(i);
        if (j == i) return "expected a field name after '.' in \"" + t + "\"";
        s.field = rest.substr(i, j - i);
        i = j;
        if (i < rest.size() && rest[i] == '[') {
            ++i;
            if (auto e = readIndex(']', s.index, 0); !e.empty()) return e;
        }
    }
    // Anything the steps above did not take is an error, so a selector cannot be accepted in part.
    if (i != rest.size())
        return "unexpected \"" + std::string(rest.substr(i)) + "\" in selector \"" + t + "\"";
    return "";
}

std::variant<Script, SyntaxError> ParseScript(const std::string& file, const std::string& text) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so messages keep the numbering of
        // the file.
        ++lineNo;
        std::vector<ScriptToken> tokens;
        if (auto err = TokenizeLine(line, lineNo, tokens)) return *err;
        if (tokens.empty()) continue;
        const int endCol = ColumnAfter(line);
        try {
            ScriptCommand cmd;
            cmd.line = lineNo;
            // `each` is split up here because its line holds several commands, while a LineParser
            // reads exactly one.
            if (!tokens[0].quoted && tokens[0].text == "each") {
                cmd.command = &EachCommand();
                cmd.column = tokens[0].column;
                if (tokens.size() < 2) throw Fail{{lineNo, endCol, "missing selector after each"}};
                ScriptToken selTok = tokens[1];
                size_t bodyStart = 2;
                // The colon may touch the selector or stand apart. Only the last one is removed,
                // so `@name:N:` still leaves `@name:N`.
                if (!selTok.text.empty() && selTok.text.back() == ':' && !selTok.quoted) {
                    selTok.text.pop_back();
                } else if (tokens.size() > 2 && tokens[2].text == ":" && !tokens[2].quoted) {
                    bodyStart = 3;
                } else {
                    throw Fail{{lineNo, selTok.column, "expected ':' after the selector of each"}};
                }
                Selector sel;
                if (auto e = ParseSelector(selTok, sel); !e.empty())
                    throw Fail{{lineNo, selTok.column, e}};
                // Outside a visit `$` stands for nothing, and ParseSelector does not check that.
                if (sel.kind == Selector::Kind::Current)
                    throw Fail{{lineNo, selTok.column, "each cannot visit $"}};
                cmd.selectors.push_back(sel);
                std::vector<ScriptToken> part;
                // Parses the gathered tokens as one command and empties `part` for the next.
                // `column` is the place of the ';' or the line's end, where a missing argument is
                // reported.
                auto flush = [&](int column) {
                    if (part.empty()) throw Fail{{lineNo, column, "empty command in each"}};
                    LineParser p(part, lineNo, column, true);
                    ScriptCommand sub;
                    sub.line = lineNo;
                    ParseCommand(p, sub, true);
                    cmd.body.push_back(std::move(sub));
                    part.clear();
                };
                for (size_t k = bodyStart; k < tokens.size(); ++k) {
                    if (tokens[k].text == ";" && !tokens[k].quoted) {
                        flush(tokens[k].column);
                    } else {
                        part.push_back(tokens[k]);
                    }
                }
                // The last command has no ';' after it. This call also fails an `each` with no
                // command and a line that ends in ';'.
                flush(endCol);
            } else {
                // Checked before parsing, since a command that takes the rest of the line as its
                // value would swallow the ';'.
                for (const auto& tok : tokens)
                    if (tok.text == ";" && !tok.quoted)
                        throw Fail{{lineNo, tok.column, "';' separates commands only inside each"}};
                LineParser p(tokens, lineNo, endCol, false);
                ParseCommand(p, cmd, false);
            }
            script.commands.push_back(std::move(cmd));
        } catch (const Fail& f) {
            return f.error;
        }
    }
    return script;
}

}  // namespace karanlik
