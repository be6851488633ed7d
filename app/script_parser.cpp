#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/script.h"
#include "engine/platform/clock.h"

namespace karanlik {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool ParseNumber(const std::string& s, double& out) {
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return false;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && end == v.data() + v.size() && std::isfinite(out);
}

bool ParseInt(const std::string& s, long long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

/// Letters, digits, '_' and any byte of a multi-byte UTF-8 character (`anahtarsayısı`).
bool IsIdentChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || (u & 0x80);
}

bool IsIdentifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), IsIdentChar);
}

struct Fail {
    SyntaxError error;
};

/// Reads the tokens of one command, throwing Fail with the column of what is wrong.
class LineParser {
public:
    LineParser(std::vector<ScriptToken> tokens, int line, int endColumn, bool insideEach)
        : t_(std::move(tokens)), line_(line), endColumn_(endColumn), insideEach_(insideEach) {}

    [[noreturn]] void Error(int column, const std::string& message) const {
        throw Fail{{line_, column, message}};
    }
    [[noreturn]] void ErrorHere(const std::string& message) const {
        Error(at_ < t_.size() ? t_[at_].column : endColumn_, message);
    }

    bool done() const { return at_ >= t_.size(); }
    const ScriptToken* peek() const { return done() ? nullptr : &t_[at_]; }
    size_t remaining() const { return t_.size() - at_; }

    const ScriptToken& next(const char* what) {
        if (done()) ErrorHere(std::string("missing ") + what);
        return t_[at_++];
    }
    std::string word(const char* what) {
        const auto& tok = next(what);
        return tok.text;
    }
    std::string oneOf(const char* what, std::initializer_list<const char*> choices) {
        if (done()) ErrorHere(std::string("missing ") + what);
        const auto& tok = t_[at_];
        for (const char* c : choices)
            if (tok.text == c && !tok.quoted) {
                ++at_;
                return tok.text;
            }
        std::string list;
        for (const char* c : choices) {
            if (!list.empty()) list += '|';
            list += c;
        }
        Error(tok.column,
              std::string("expected ") + list + " for " + what + ", found \"" + tok.text + "\"");
    }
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
        const int col = done() ? endColumn_ : t_[at_].column;
        const double v = number(what);
        if (v < 0) Error(col, std::string(what) + " must not be negative");
        return v;
    }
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
        if (s.kind == Selector::Kind::Current && !insideEach_)
            Error(tok.column, "$ stands for an object only inside each");
        ++at_;
        return s;
    }
    void member(std::string& type, std::string& name, const char* what) {
        if (done()) ErrorHere(std::string("missing Type.") + what);
        const auto& tok = t_[at_];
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
        if (allowTolerance && end - at_ >= 3 && IsPlusMinus(t_[end - 2])) {
            double tol = 0;
            if (!ParseNumber(t_[end - 1].text, tol) || tol < 0)
                Error(t_[end - 1].column,
                      "expected a tolerance ≥ 0 after ±, found \"" + t_[end - 1].text + "\"");
            c.tolerance = tol;
            end -= 2;
        }
        for (size_t i = at_; i < end; ++i) {
            if (allowTolerance && IsGluedPlusMinus(t_[i])) Error(t_[i].column, kSpacedPlusMinus);
            if (IsPlusMinus(t_[i]))
                Error(t_[i].column,
                      allowTolerance ? "± must be followed by one tolerance at the end of the line"
                                     : "this check takes no tolerance");
            c.value.push_back(t_[i]);
        }
        at_ = t_.size();
    }
    /// An optional `± TOL` ending the line.
    void tolerance(ScriptCommand& c) {
        if (done()) return;
        if (IsGluedPlusMinus(t_[at_])) Error(t_[at_].column, kSpacedPlusMinus);
        if (!IsPlusMinus(t_[at_])) return;
        ++at_;
        c.tolerance = nonNegative("tolerance");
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
    if (date.size() != 10 || time.size() != 8) return false;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail) != 3) return false;
    if (std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &h, &mi, &s, &tail) != 3) return false;
    return eng::DateTime::From(y, mo, d, h, mi, s).has_value();
}

void ParseCommand(LineParser& p, ScriptCommand& c, bool insideEach);

void ParseExpect(LineParser& p, ScriptCommand& c) {
    const std::string what = p.oneOf(
        "the kind of check",
        {"scene", "active", "hidden", "text", "field", "static", "pref", "fill", "interactable",
         "timescale", "quality", "volume", "played", "log", "opened", "ad", "position", "count"});
    if (what == "scene") {
        c.op = Op::ExpectScene;
        c.word = p.word("scene name");
    } else if (what == "active" || what == "hidden") {
        c.op = what == "active" ? Op::ExpectActive : Op::ExpectHidden;
        c.selectors.push_back(p.selector());
    } else if (what == "text") {
        c.op = Op::ExpectText;
        c.selectors.push_back(p.selector());
        c.text = p.quoted("the text");
    } else if (what == "field") {
        c.op = Op::ExpectField;
        c.selectors.push_back(p.selector());
        p.member(c.typeName, c.member, "field");
        p.value(c, true);
    } else if (what == "static") {
        c.op = Op::ExpectStatic;
        p.member(c.typeName, c.member, "field");
        p.value(c, true);
    } else if (what == "pref") {
        c.op = Op::ExpectPref;
        c.word = p.word("pref key");
        c.kind = p.oneOf("the pref type", {"float", "int", "string"});
        p.value(c, c.kind != "string");
        if (c.value.size() != 1)
            p.Error(c.value[1].column, "a pref value is one word or one quoted text");
    } else if (what == "fill" || what == "volume") {
        c.op = what == "fill" ? Op::ExpectFill : Op::ExpectVolume;
        c.selectors.push_back(p.selector());
        c.numbers.push_back(p.number("the value"));
        p.tolerance(c);
    } else if (what == "interactable") {
        c.op = Op::ExpectInteractable;
        c.selectors.push_back(p.selector());
        c.kind = p.oneOf("interactable", {"true", "false"});
    } else if (what == "timescale") {
        c.op = Op::ExpectTimescale;
        c.numbers.push_back(p.number("the time scale"));
        p.tolerance(c);
    } else if (what == "quality") {
        c.op = Op::ExpectQuality;
        c.numbers.push_back(static_cast<double>(p.integer("the quality level")));
    } else if (what == "played") {
        c.op = Op::ExpectPlayed;
        c.selectors.push_back(p.selector());
        c.word = p.next("clip name").text;
        c.numbers.push_back(static_cast<double>(p.integer("the count")));
    } else if (what == "log") {
        c.op = Op::ExpectLog;
        c.text = p.quoted("the log text");
    } else if (what == "opened") {
        c.op = Op::ExpectOpened;
        c.text = p.quoted("the URL");
    } else if (what == "ad") {
        c.op = Op::ExpectAd;
        c.kind = p.oneOf("the ad state", {"shown", "none"});
    } else if (what == "position") {
        c.op = Op::ExpectPosition;
        c.selectors.push_back(p.selector());
        for (const char* axis : {"X", "Y", "Z"}) c.numbers.push_back(p.number(axis));
        p.tolerance(c);
    } else if (what == "count") {
        c.op = Op::ExpectCount;
        c.selectors.push_back(p.selector());
        c.numbers.push_back(static_cast<double>(p.integer("the count")));
    }
}

void ParseCommand(LineParser& p, ScriptCommand& c, bool insideEach) {
    const ScriptToken& verbTok = p.next("command");
    c.column = verbTok.column;
    const std::string& v = verbTok.text;
    if (verbTok.quoted) p.Error(verbTok.column, "expected a command, found a quoted text");
    if (v == "fresh")
        c.op = Op::Fresh;
    else if (v == "restart")
        c.op = Op::Restart;
    else if (v == "scene") {
        c.op = Op::Scene;
        c.word = p.word("scene name");
    } else if (v == "seed") {
        c.op = Op::Seed;
        c.numbers.push_back(static_cast<double>(p.integer("the seed")));
    } else if (v == "clock") {
        c.op = Op::Clock;
        const ScriptToken& date = p.next("date YYYY-MM-DD");
        const ScriptToken& time = p.next("time HH:MM:SS");
        if (!ValidClock(date.text, time.text))
            p.Error(date.column, "expected a clock as YYYY-MM-DD HH:MM:SS, found \"" + date.text +
                                     " " + time.text + "\"");
        c.text = date.text + " " + time.text;
    } else if (v == "culture") {
        c.op = Op::Culture;
        c.word = p.word("culture name");
    } else if (v == "pref") {
        c.op = Op::PrefSet;
        p.oneOf("pref action", {"set"});
        c.word = p.word("pref key");
        c.kind = p.oneOf("the pref type", {"float", "int", "string"});
        p.value(c, false);
        if (c.value.size() != 1)
            p.Error(c.value[1].column, "a pref value is one word or one quoted text");
    } else if (v == "ads") {
        c.op = Op::Ads;
        c.kind = p.oneOf("the ad answer", {"ok", "fail"});
        if (!p.done()) c.numbers.push_back(p.nonNegative("the delay"));
    } else if (v == "ad") {
        c.op = Op::AdEnd;
        c.kind = p.oneOf("how the ad ends", {"reward", "close"});
    } else if (v == "review") {
        c.op = Op::Review;
        c.kind = p.oneOf("the review answer", {"ok", "fail"});
    } else if (v == "wait") {
        c.op = Op::Wait;
        c.numbers.push_back(p.nonNegative("seconds"));
    } else if (v == "frames") {
        c.op = Op::Frames;
        c.numbers.push_back(static_cast<double>(p.integer("the frame count")));
    } else if (v == "tap" || v == "click" || v == "show" || v == "hide") {
        c.op = v == "tap" ? Op::Tap : v == "click" ? Op::Click : v == "show" ? Op::Show : Op::Hide;
        c.selectors.push_back(p.selector());
    } else if (v == "touch") {
        c.op = Op::Touch;
        c.numbers.push_back(p.number("X"));
        c.numbers.push_back(p.number("Y"));
    } else if (v == "slide") {
        c.op = Op::Slide;
        c.selectors.push_back(p.selector());
        c.numbers.push_back(p.number("the value"));
    } else if (v == "call") {
        c.op = Op::Call;
        c.selectors.push_back(p.selector());
        p.member(c.typeName, c.member, "handler");
        if (!p.done()) c.numbers.push_back(p.number("the handler's argument"));
    } else if (v == "key") {
        c.op = Op::Key;
        c.word = p.word("key name");
        c.kind = p.oneOf("the key action", {"down", "up"});
    } else if (v == "walk") {
        c.op = Op::Walk;
        c.numbers.push_back(p.number("X"));
        c.numbers.push_back(p.number("Y"));
        c.numbers.push_back(p.nonNegative("seconds"));
    } else if (v == "look") {
        c.op = Op::Look;
        c.numbers.push_back(p.number("DX"));
        c.numbers.push_back(p.number("DY"));
        if (!p.done()) c.numbers.push_back(p.nonNegative("seconds"));
    } else if (v == "goto") {
        c.op = Op::Goto;
        c.selectors.push_back(p.selector());
        c.selectors.push_back(p.selector("target selector"));
    } else if (v == "place") {
        c.op = Op::Place;
        c.selectors.push_back(p.selector());
        for (const char* axis : {"X", "Y", "Z"}) c.numbers.push_back(p.number(axis));
    } else if (v == "set") {
        if (p.peek() && !p.peek()->quoted && p.peek()->text == "static") {
            p.next("static");
            c.op = Op::SetStatic;
        } else {
            c.op = Op::Set;
            c.selectors.push_back(p.selector());
        }
        p.member(c.typeName, c.member, "field");
        p.value(c, false);
    } else if (v == "print") {
        const ScriptToken* n = p.peek();
        if (n && !n->quoted && n->text == "static") {
            p.next("static");
            c.op = Op::PrintStatic;
            p.member(c.typeName, c.member, "field");
        } else if (n && !n->quoted && n->text == "pref") {
            p.next("pref");
            c.op = Op::PrintPref;
            c.word = p.word("pref key");
        } else {
            c.op = Op::Print;
            c.selectors.push_back(p.selector());
            if (!p.done()) p.member(c.typeName, c.member, "field");
        }
    } else if (v == "expect") {
        ParseExpect(p, c);
    } else if (v == "each") {
        p.Error(verbTok.column,
                insideEach ? "each cannot be nested" : "internal: each handled by the line parser");
    } else {
        p.Error(verbTok.column, "unknown command \"" + v + "\"");
    }
    p.end();
}

int ColumnAfter(const std::string& line) {
    int col = 1;
    for (char ch : line)
        if (!IsContinuationByte(ch)) ++col;
    return col;
}

}  // namespace

bool IsCheck(Op op) { return op >= Op::ExpectScene; }

std::optional<SyntaxError> TokenizeLine(const std::string& line, int lineNo,
                                        std::vector<ScriptToken>& out) {
    size_t i = 0;
    int col = 1;
    auto advance = [&] {
        ++i;
        while (i < line.size() && IsContinuationByte(line[i])) ++i;
        ++col;
    };
    while (i < line.size()) {
        const char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            advance();
            continue;
        }
        if (ch == '#') break;  // a comment, at the start of a word only (`@Type#2` is a selector)
        ScriptToken tok;
        tok.column = col;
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
                if (!selectorValue) return SyntaxError{lineNo, col, "a double quote inside a word"};
                const int quoteColumn = col;
                tok.text += '"';
                advance();
                bool closed = false;
                while (i < line.size()) {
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
    auto identEnd = [&](size_t from) {
        size_t j = from;
        while (j < rest.size() && IsIdentChar(rest[j])) ++j;
        return j;
    };
    i = identEnd(0);
    if (i == 0) return "expected a component type after @ in \"" + t + "\"";
    s.text = rest.substr(0, i);
    auto readIndex = [&](char close, int& out, int min) -> std::string {
        const size_t startDigits = i;
        while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) ++i;
        if (i == startDigits) return "expected a number in \"" + t + "\"";
        long long v = 0;
        std::from_chars(rest.data() + startDigits, rest.data() + i, v);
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
    if (i < rest.size() && rest[i] == '#') {
        ++i;
        if (auto e = readIndex(0, s.nth, 1); !e.empty()) return e;
    } else if (i < rest.size() && rest[i] == '[') {
        const size_t eq = rest.find('=', i);
        const size_t firstClose = rest.find(']', i);
        if (eq == std::string::npos || (firstClose != std::string::npos && firstClose < eq))
            return "expected [field=value] in \"" + t + "\"";
        s.whereField = rest.substr(i + 1, eq - i - 1);
        if (!IsIdentifier(s.whereField))
            return "expected a field name in [field=value] in \"" + t + "\"";
        ScriptToken value;
        value.column = token.column + static_cast<int>(eq + 2);
        size_t j = eq + 1;
        if (j < rest.size() && rest[j] == '"') {
            // [field="text"]: a text, which may hold spaces and ']' (\" and \\ as in texts).
            value.quoted = true;
            bool closed = false;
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
            const size_t close = rest.find(']', j);
            if (close == std::string::npos) return "expected [field=value] in \"" + t + "\"";
            value.text = rest.substr(j, close - j);
            j = close;
        }
        s.whereValue = value;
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
        ++lineNo;
        std::vector<ScriptToken> tokens;
        if (auto err = TokenizeLine(line, lineNo, tokens)) return *err;
        if (tokens.empty()) continue;
        const int endCol = ColumnAfter(line);
        try {
            ScriptCommand cmd;
            cmd.line = lineNo;
            if (!tokens[0].quoted && tokens[0].text == "each") {
                cmd.op = Op::Each;
                cmd.column = tokens[0].column;
                if (tokens.size() < 2) throw Fail{{lineNo, endCol, "missing selector after each"}};
                ScriptToken selTok = tokens[1];
                size_t bodyStart = 2;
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
                if (sel.kind == Selector::Kind::Current)
                    throw Fail{{lineNo, selTok.column, "each cannot visit $"}};
                cmd.selectors.push_back(sel);
                std::vector<ScriptToken> part;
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
                flush(endCol);
            } else {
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
