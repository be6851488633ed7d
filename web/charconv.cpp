#include "web/charconv.h"

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {
namespace {

template <class T>
T ParseBack(const char* text) {
    if constexpr (is_same_v<T, float>) return strtof(text, nullptr);
    else return strtod(text, nullptr);
}

// The shortest decimal that reads back as `value`: printf rounds correctly, so the first
// precision that round-trips gives the nearest such decimal, as the standard's form asks.
template <class T>
to_chars_result ShortestText(char* first, char* last, T value) {
    char out[64];
    int n = 0;
    if (isnan(value)) n = snprintf(out, sizeof out, signbit(value) ? "-nan" : "nan");
    else if (isinf(value)) n = snprintf(out, sizeof out, value < 0 ? "-inf" : "inf");
    else if (value == 0) n = snprintf(out, sizeof out, signbit(value) ? "-0" : "0");
    else {
        constexpr int maxDigits = is_same_v<T, float> ? 9 : 17;
        char sci[40];
        for (int digits = 1; digits <= maxDigits; ++digits) {
            snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (ParseBack<T>(sci) == value) break;
        }
        // sci is [-]d[.ddd]e±XX: its digits and exponent give the fixed form too.
        const bool negative = sci[0] == '-';
        const char* mant = sci + (negative ? 1 : 0);
        const char* e = strchr(mant, 'e');
        string digits;
        for (const char* p = mant; p < e; ++p)
            if (*p != '.') digits += *p;
        const int exp = atoi(e + 1);
        string fixed = negative ? "-" : "";
        const int count = static_cast<int>(digits.size());
        if (exp >= 0) {
            fixed += digits.substr(0, min(count, exp + 1));
            if (exp + 1 > count) fixed.append(static_cast<size_t>(exp + 1 - count), '0');
            else if (exp + 1 < count) fixed += "." + digits.substr(static_cast<size_t>(exp + 1));
        } else {
            fixed += "0.";
            fixed.append(static_cast<size_t>(-exp - 1), '0');
            fixed += digits;
        }
        // The shorter form wins; on a tie, the fixed one.
        if (fixed.size() <= strlen(sci)) n = snprintf(out, sizeof out, "%s", fixed.c_str());
        else n = snprintf(out, sizeof out, "%s", sci);
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, out, static_cast<size_t>(n));
    return {first + n, errc()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars's grammar: an optional '-', no whitespace, no '+', no hexadecimal prefix.
template <class T>
from_chars_result ParseText(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    if (p == last) return {first, errc::invalid_argument};
    const bool numeric = IsDigit(*p) || (*p == '.' && p + 1 < last && IsDigit(p[1]));
    const char c = static_cast<char>(*p | 0x20);
    if (!numeric && c != 'i' && c != 'n') return {first, errc::invalid_argument};
    if (*p == '0' && p + 1 < last && (p[1] | 0x20) == 'x') {  // "0x1" reads as the 0
        value = *first == '-' ? -T(0) : T(0);
        return {p + 1, errc()};
    }
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (is_same_v<T, float>) parsed = strtof(text.c_str(), &end);
    else parsed = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

}  // namespace

to_chars_result to_chars(char* first, char* last, float value) { return ShortestText(first, last, value); }
to_chars_result to_chars(char* first, char* last, double value) { return ShortestText(first, last, value); }
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
    return ParseText(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
    return ParseText(first, last, value);
}

}  // namespace std
#endif
