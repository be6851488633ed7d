/*
 * Formats and parses dates and whole numbers from a fixed table of conventions, and holds which
 * entry is current. One tokenizer splits the patterns for both the date formatter and the parser,
 * so the two agree on the layout. The current culture is a pointer into the table, which is built
 * on first use and not changed afterwards, so pointers and references to its entries stay valid
 * while the game runs.
 */
#include "engine/platform/culture.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace eng {
namespace {

const std::vector<Culture>& Table() {
    static const std::vector<Culture> table = {
        {"en-US", "M/d/yyyy", "h:mm:ss tt", "AM", "PM", ",", ".", {3}},
        {"tr-TR", "d.MM.yyyy", "HH:mm:ss", "ÖÖ", "ÖS", ".", ",", {3}},
        {"ru-RU", "dd.MM.yyyy", "H:mm:ss", "", "", "\u00A0", ",", {3}},
        {"es-ES", "dd/MM/yyyy", "H:mm:ss", "a.\u00A0m.", "p.\u00A0m.", ".", ",", {3}},
        {"pt-BR", "dd/MM/yyyy", "HH:mm:ss", "", "", ".", ",", {3}},
        {"hi-IN", "dd-MM-yyyy", "HH:mm:ss", "am", "pm", ",", ".", {3, 2}},
        {"ar-AE", "dd/MM/yyyy", "hh:mm:ss tt", "ص", "م", ",", ".", {3}},
    };
    return table;
}

// Starts at the first table entry, en-US, which Choose also falls back to, so that entry has to
// stay first.
const Culture*& CurrentPtr() {
    static const Culture* current = &Table().front();
    return current;
}

/// One piece of a pattern: a run of one field letter, or a literal character.
struct Token {
    char field;  // 0 for a literal
    int count;
    char literal;
};

// Cuts "h:mm" into a run of one h, the literal ':' and a run of two m. Literals are taken byte by
// byte, so a multi-byte character becomes several tokens that are written or matched in order.
std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (std::string_view("dMyhHmst").find(c) != std::string_view::npos) {
            size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            out.push_back({c, static_cast<int>(j - i), 0});
            i = j;
        } else {
            out.push_back({0, 0, c});
            ++i;
        }
    }
    return out;
}

void Digits(std::string& out, int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
}

std::string FormatPattern(const Culture& c, std::string_view pattern, const DateTime& t) {
    std::string out;
    for (const Token& k : Tokenize(pattern)) {
        const int width = k.count >= 2 ? 2 : 1;
        switch (k.field) {
            case 0:
                out += k.literal;
                break;
            case 'd':
                Digits(out, t.day(), width);
                break;
            case 'M':
                Digits(out, t.month(), width);
                break;
            case 'y':
                // Four digits whatever the length of the run, because the parser reads exactly
                // four.
                Digits(out, t.year(), 4);
                break;
            case 'H':
                Digits(out, t.hour(), width);
                break;
            case 'h':
                // Midnight and noon both show as 12, since hours 0 and 12 leave 0 modulo 12; hour
                // 15 shows as 3.
                Digits(out, t.hour() % 12 == 0 ? 12 : t.hour() % 12, width);
                break;
            case 'm':
                Digits(out, t.minute(), width);
                break;
            case 's':
                Digits(out, t.second(), width);
                break;
            case 't':
                out += t.hour() < 12 ? c.am : c.pm;
                break;
        }
    }
    return out;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Cuts groups from the right, then joins them in reverse order. With sizes {3, 2}, "1234567" is
// cut into "567", "34" and "12" and gives "12,34,567". `groupSizes` must hold at least one entry,
// and each must be positive: a size of 0 would never shorten what is left.
std::string Group(const Culture& c, const std::string& digits) {
    std::string out;
    std::vector<std::string> parts;
    size_t end = digits.size();
    size_t g = 0;
    while (end > 0) {
        const size_t size = static_cast<size_t>(c.groupSizes[std::min(g, c.groupSizes.size() - 1)]);
        const size_t start = end > size ? end - size : 0;
        parts.push_back(digits.substr(start, end - start));
        end = start;
        ++g;
    }
    for (size_t i = parts.size(); i-- > 0;) {
        out += parts[i];
        if (i) out += c.group;
    }
    return out;
}

/// Half away from zero, as text without sign; sets `negative` (never for zero).
std::optional<std::string> WholeDigits(double value, bool& negative) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::round(value);
    // Tested after rounding, so -0.4, which rounds to minus zero, does not count as negative and
    // shows as "0".
    negative = r < 0;
    // The largest finite double has 309 digits before the point, so the buffer holds every value
    // that gets here.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(r));
    return std::string(buf);
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-∞" : "∞";
}

}  // namespace

std::string Culture::FormatDateTime(const DateTime& t) const {
    return FormatPattern(*this, shortDate, t) + " " + FormatPattern(*this, longTime, t);
}

// Walks the pattern's tokens while `at` moves through the text. Day, month and time fields take
// one or two digits whatever width the pattern writes, so en-US reads both "1/5/2026" and
// "01/05/2026" as the date part.
std::optional<DateTime> Culture::ParseDateTime(std::string_view text) const {
    const std::string pattern = shortDate + " " + longTime;
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    int half = -1;  // 0 am, 1 pm
    bool twelveHour = false;
    size_t at = 0;
    // Takes as many digits as it can up to `maxDigits`, and sets `out` only when at least
    // `minDigits` were there.
    auto number = [&](int minDigits, int maxDigits, int& out) {
        int n = 0;
        int value = 0;
        while (n < maxDigits && at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at] - '0');
            ++at;
            ++n;
        }
        if (n < minDigits) return false;
        out = value;
        return true;
    };
    for (const Token& k : Tokenize(pattern)) {
        bool ok = true;
        switch (k.field) {
            case 0:
                ok = at < text.size() && text[at] == k.literal && (++at, true);
                break;
            case 'd':
                ok = number(1, 2, day);
                break;
            case 'M':
                ok = number(1, 2, month);
                break;
            case 'y':
                ok = number(4, 4, year);
                break;
            case 'H':
                ok = number(1, 2, hour);
                break;
            case 'h':
                twelveHour = true;
                ok = number(1, 2, hour) && hour >= 1 && hour <= 12;
                break;
            case 'm':
                ok = number(1, 2, minute);
                break;
            case 's':
                ok = number(1, 2, second);
                break;
            case 't': {
                ok = false;
                const std::string_view rest = text.substr(at);
                for (int i = 0; i < 2 && !ok; ++i) {
                    const std::string& d = i == 0 ? am : pm;
                    // An empty designator is skipped, because its zero bytes would match at any
                    // position.
                    if (!d.empty() && rest.size() >= d.size() &&
                        EqualsIgnoreAsciiCase(rest.substr(0, d.size()), d)) {
                        half = i;
                        at += d.size();
                        ok = true;
                    }
                }
                break;
            }
        }
        if (!ok) return std::nullopt;
    }
    // Text left over after the last token makes the whole input invalid.
    if (at != text.size()) return std::nullopt;
    if (twelveHour) {
        if (half < 0) return std::nullopt;
        // The modulo comes before the half day is added, so 12 AM becomes 0, 12 PM stays 12 and 9
        // PM becomes 21.
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    // The fields have only been read as digits so far; From turns down values such as day 31 in
    // February or hour 24.
    return DateTime::From(year, month, day, hour, minute, second);
}

std::string Culture::FormatN0(double value) const {
    bool negative = false;
    const auto digits = WholeDigits(value, negative);
    if (!digits) return NonFinite(value);
    std::string out = negative ? "-" : "";
    out += Group(*this, *digits);
    return out;
}

std::string Culture::FormatF0(double value) const {
    bool negative = false;
    const auto digits = WholeDigits(value, negative);
    if (!digits) return NonFinite(value);
    std::string out = negative ? "-" : "";
    out += *digits;
    return out;
}

const std::vector<Culture>& Culture::All() { return Table(); }

const Culture* Culture::Find(std::string_view name) {
    // "tr_TR.UTF-8@euro" → "tr-TR"
    std::string n(name.substr(0, name.find_first_of(".@")));
    for (char& ch : n)
        if (ch == '_') ch = '-';
    if (n.empty()) return nullptr;
    for (const Culture& c : Table())
        if (EqualsIgnoreAsciiCase(c.name, n)) return &c;
    // A bare language takes the first entry that has it, so "pt" finds pt-BR. A name with a region
    // must match in full: "en-GB" is unknown and does not become en-US.
    if (n.find('-') == std::string::npos)
        for (const Culture& c : Table())
            if (EqualsIgnoreAsciiCase(std::string_view(c.name).substr(0, c.name.find('-')), n))
                return &c;
    return nullptr;
}

const Culture& Culture::Current() { return *CurrentPtr(); }

bool Culture::Set(std::string_view name) {
    const Culture* c = Find(name);
    if (!c) return false;
    CurrentPtr() = c;
    return true;
}

const Culture& Culture::Choose(std::string_view option) {
    std::string name(option);
    if (name.empty()) {
        // The first variable that is set and not empty decides, even if its culture turns out to
        // be unknown; LANG is then not tried.
        for (const char* var : {"LC_ALL", "LANG"}) {
            if (const char* v = std::getenv(var); v && *v) {
                name = v;
                break;
            }
        }
        // The POSIX locale carries no language: the default it is.
        const std::string base = name.substr(0, name.find_first_of(".@"));
        // Compared without the suffix, so "C.UTF-8" counts too. This applies to the environment
        // only: "C" passed as the option goes to the lookup and ends in the warning.
        if (base == "C" || base == "POSIX") name.clear();
    }
    if (name.empty()) {
        CurrentPtr() = &Table().front();
    } else if (!Set(name)) {
        Log::Warning("unknown culture \"", name, "\"; using en-US");
        CurrentPtr() = &Table().front();
    }
    return Current();
}

}  // namespace eng
