#include "web/charconv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace webcompat {
namespace {

template <class T>
constexpr bool kFloat = std::is_same_v<T, float>;

template <class T>
T ReadNumber(const char* text, char** end) {
    if constexpr (kFloat<T>)
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

// The shortest decimal that reads back as `value`: printf rounds correctly, so the first
// precision that round-trips gives the nearest such decimal, as the standard's form asks.
template <class T>
std::to_chars_result ShortestText(char* first, char* last, T value) {
    std::string text;
    if (std::isnan(value))
        text = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value))
        text = value < 0 ? "-inf" : "inf";
    else if (value == 0)
        text = std::signbit(value) ? "-0" : "0";
    else {
        constexpr int maxDigits = kFloat<T> ? 9 : 17;
        char sci[40];
        for (int digits = 1; digits <= maxDigits; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (ReadNumber<T>(sci, nullptr) == value) break;
        }
        // sci is [-]d[.ddd]e±XX: its digits and exponent give the fixed form too.
        const bool negative = sci[0] == '-';
        const char* mantissa = sci + (negative ? 1 : 0);
        const char* e = std::strchr(mantissa, 'e');
        std::string digits;
        for (const char* p = mantissa; p < e; ++p)
            if (*p != '.') digits += *p;
        const int exp = std::atoi(e + 1);
        const int count = static_cast<int>(digits.size());
        std::string fixed = negative ? "-" : "";
        if (exp + 1 >= count) {
            // A whole number prints exactly, every digit (as the standard's libraries do), not
            // the shortest digits padded with zeros; the length is the same.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
            fixed = whole;
        } else if (exp >= 0) {
            fixed += digits.substr(0, static_cast<size_t>(exp + 1));
            fixed += "." + digits.substr(static_cast<size_t>(exp + 1));
        } else {
            fixed += "0.";
            fixed.append(static_cast<size_t>(-exp - 1), '0');
            fixed += digits;
        }
        // The shorter form wins; on a tie, the fixed one.
        text = fixed.size() <= std::strlen(sci) ? fixed : std::string(sci);
    }
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars's grammar: an optional '-', no whitespace, no '+', no hexadecimal prefix.
template <class T>
std::from_chars_result ParseText(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    if (p == last) return {first, std::errc::invalid_argument};
    const bool numeric = IsDigit(*p) || (*p == '.' && p + 1 < last && IsDigit(p[1]));
    const char lower = static_cast<char>(*p | 0x20);
    if (!numeric && lower != 'i' && lower != 'n') return {first, std::errc::invalid_argument};
    if (*p == '0' && p + 1 < last && (p[1] | 0x20) == 'x') {  // "0x1" reads as its 0
        value = *first == '-' ? -T(0) : T(0);
        return {p + 1, std::errc()};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const T parsed = ReadNumber<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // strtod flags subnormal results too; only a value lost to zero or infinity is out of range.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed)))
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result ShortestChars(char* first, char* last, float value) {
    return ShortestText(first, last, value);
}
std::to_chars_result ShortestChars(char* first, char* last, double value) {
    return ShortestText(first, last, value);
}
std::from_chars_result ParseChars(const char* first, const char* last, float& value) {
    return ParseText(first, last, value);
}
std::from_chars_result ParseChars(const char* first, const char* last, double& value) {
    return ParseText(first, last, value);
}

}  // namespace webcompat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
to_chars_result to_chars(char* first, char* last, float value) {
    return webcompat::ShortestChars(first, last, value);
}
to_chars_result to_chars(char* first, char* last, double value) {
    return webcompat::ShortestChars(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
    return webcompat::ParseChars(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
    return webcompat::ParseChars(first, last, value);
}
}  // namespace std
#endif
