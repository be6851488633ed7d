#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/scene_build.h"

namespace eng {
using scenefile::JsonExceptionText;

namespace {

// callback would (a container opened, a key or a value read, that deep), without the callback
// parser's copy of every key.
class DepthLimitedParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    struct TooDeep {};
    using Base = nlohmann::detail::json_sax_dom_parser<json>;
    explicit DepthLimitedParser(json& out) : Base(out, true) {}

    bool null() { return Check() && Base::null(); }
    bool boolean(bool v) { return Check() && Base::boolean(v); }
    bool number_integer(json::number_integer_t v) { return Check() && Base::number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Check() && Base::number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return Check() && Base::number_float(v, s);
    }
    bool string(json::string_t& v) { return Check() && Base::string(v); }
    bool binary(json::binary_t& v) { return Check() && Base::binary(v); }
    bool key(json::string_t& v) { return Check() && Base::key(v); }
    bool start_object(std::size_t n) { return Check() && (++depth_, Base::start_object(n)); }
    bool end_object() { return --depth_, Base::end_object(); }
    bool start_array(std::size_t n) { return Check() && (++depth_, Base::start_array(n)); }
    bool end_array() { return --depth_, Base::end_array(); }

private:
    bool Check() const {
        if (depth_ > SceneLoader::kMaxJsonDepth) throw TooDeep{};
        return true;
    }
    int depth_ = 0;
};

// occurrence of the number in the text gives its line and column.
std::string Placed(const std::string& text, const std::string& message) {
    const auto open = message.find('\''), close = message.rfind('\'');
    if (open == std::string::npos || close <= open + 1) return message;
    const std::string token = message.substr(open + 1, close - open - 1);
    auto partOfNumber = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+';
    };
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) {
        const size_t end = at + token.size();
        if ((at > 0 && partOfNumber(text[at - 1])) ||
            (end < text.size() && partOfNumber(text[end])))
            continue;
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
               message;
    }
    return message;
}

// Walks text that parsed beside the value it parsed to, noting where each value starts. The
// text is known to be valid, so the walk only needs to tell tokens apart.
class PlaceScanner {
public:
    PlaceScanner(const std::string& text, JsonPlaces& out) : text_(text), out_(out) {
        // The parser skips a UTF-8 byte order mark; an editor counts columns after it.
        if (text_.rfind("\xEF\xBB\xBF", 0) == 0) pos_ = 3;
    }

    void Value(const json* v) {
        Skip();
        if (v) out_[v] = {line_, column_};
        const char c = Peek();
        if (c == '{') {
            Advance();
            Members(v && v->is_object() ? v : nullptr);
        } else if (c == '[') {
            Advance();
            Elements(v && v->is_array() ? v : nullptr);
        } else if (c == '"') {
            String(nullptr);
        } else {
            while (pos_ < text_.size() && !Ends(text_[pos_])) Advance();
        }
    }

private:
    void Members(const json* v) {
        for (;;) {
            Skip();
            const char c = Peek();
            if (c == '\0' || c == '}') return Advance();
            if (c == ',') {
                Advance();
                continue;
            }
            std::string key;
            String(&key);
            Skip();
            Advance();  // ':'
            const auto it = v ? v->find(key) : json::const_iterator();
            Value(v && it != v->end() ? &*it : nullptr);
        }
    }
    void Elements(const json* v) {
        for (size_t i = 0;;) {
            Skip();
            const char c = Peek();
            if (c == '\0' || c == ']') return Advance();
            if (c == ',') {
                Advance();
                continue;
            }
            Value(v && i < v->size() ? &(*v)[i] : nullptr);
            ++i;
        }
    }
    // A string; a key's text is kept (a key with \u escapes is not looked up, so its value
    // goes unplaced).
    void String(std::string* keep) {
        Advance();
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (text_[pos_] == '\\') {
                Advance();
                const char e = Peek();
                if (keep) *keep += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            } else if (keep) {
                *keep += text_[pos_];
            }
            Advance();
        }
        Advance();
    }
    void Skip() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                Advance();
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') Advance();
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                Advance();
                Advance();
                while (pos_ < text_.size() &&
                       !(text_[pos_] == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/'))
                    Advance();
                Advance();
                Advance();
            } else {
                return;
            }
        }
    }
    static bool Ends(char c) {
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\n' ||
               c == '\r' || c == '/';
    }
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void Advance() {
        if (pos_ >= text_.size()) return;
        if (text_[pos_++] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
    }

    const std::string& text_;
    JsonPlaces& out_;
    size_t pos_ = 0;
    int line_ = 1, column_ = 1;
};

}  // namespace

void PlaceJson(const std::string& text, const json& parsed, JsonPlaces& out) {
    PlaceScanner(text, out).Value(&parsed);
}

namespace scenefile {
// The message of a json exception without its "[json.exception.type_error.302] " prefix.
std::string JsonExceptionText(const std::exception& e) {
    std::string what = e.what();
    if (auto close = what.find("] ");
        what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
        what = what.substr(close + 2);
    return what;
}
}  // namespace scenefile

bool ParseJsonWithComments(const std::string& text, json& out, std::string& error) {
    // Deeper nesting than any scene needs would take the stack of whoever walks the value.
    try {
        json parsed;
        DepthLimitedParser parser(parsed);
        json::sax_parse(text, &parser, json::input_format_t::json, true, true);
        out = std::move(parsed);
        return true;
    } catch (const DepthLimitedParser::TooDeep&) {
        out = json();
        error = "arrays and objects nested more than " +
                std::to_string(SceneLoader::kMaxJsonDepth) + " deep";
        return false;
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: …"; a number
        // too big for a double ("1e999") is an out_of_range error without a place.
        std::string what = e.what();
        if (auto at = what.find("at line"); at != std::string::npos)
            what = what.substr(at + 3);
        else
            what = Placed(text, JsonExceptionText(e));
        error = "not valid JSON: " + what;
        return false;
    }
}

}  // namespace eng
