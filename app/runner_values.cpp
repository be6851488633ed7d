/*
 * Converts between the tokens of a script, the JSON values read from fields and the text shown in
 * messages. TokenMatches compares a token with a value, through ParseWrittenDouble and
 * NumbersMatch when the value is a number; TokenToJson goes the other way, and the Describe
 * functions word both sides of a failure. A token's quotes carry meaning throughout: a quoted
 * token is text, not a number or a bool.
 */
#include "app/runner_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/runner.h"

namespace karanlik {
using json = nlohmann::json;

std::string FormatNumber(double value, bool isFloat) {
    if (value == 0) return "0";  // never "-0"
    char buf[64];
    // Whole numbers below 1e15 print without a point or exponent. The bound also keeps infinity
    // and huge values away from the cast, which could not hold them.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // Gives the shortest text that reads back as the same value. A float 0.1 widened to double is
    // about 0.100000001, so it is narrowed again to print "0.1". No terminator is written, hence
    // the end pointer below.
    std::to_chars_result r = isFloat
                                 ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                                 : std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

namespace {
// The whole text must be a number, so "12abc" is refused. A leading plus is removed first because
// from_chars does not accept one.
bool ParseWrittenDouble(const std::string& s, double& out) {
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return !v.empty() && ec == std::errc() && end == v.data() + v.size();
}
}  // namespace

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string DescribeJson(const json& j) {
    switch (j.type()) {
        case json::value_t::number_float:
            return FormatNumber(j.get<double>(), true);
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return j.dump();
        case json::value_t::string:
            return Quote(j.get<std::string>());
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::null:
            return "nothing";
        case json::value_t::array: {
            std::string out;
            for (const auto& e : j) {
                if (!out.empty()) out += ' ';
                out += DescribeJson(e);
            }
            return out;
        }
        default:
            return j.dump();
    }
}

std::string DescribeTokens(const std::vector<ScriptToken>& tokens) {
    std::string out;
    for (const auto& t : tokens) {
        if (!out.empty()) out += ' ';
        out += t.quoted ? Quote(t.text) : t.text;
    }
    return out;
}

std::string WithTolerance(const std::string& expected, const std::optional<double>& tol) {
    return tol ? expected + " ± " + FormatNumber(*tol, false) : expected;
}

bool NumbersMatch(double actual, double expected, bool actualIsFloat,
                  const std::optional<double>& tol) {
    // The slack grows with the expected value but is at least 0.000001: 1000 ± 0.5 accepts a
    // difference of 0.501.
    if (tol)
        return std::fabs(actual - expected) <= *tol + 1e-6 * std::max(1.0, std::fabs(expected));
    // Fields are floats: compare at their precision, so 0.1 matches the float 0.1.
    if (actualIsFloat) return static_cast<float>(actual) == static_cast<float>(expected);
    return actual == expected;
}

bool TokenMatches(const json& actual, const ScriptToken& tok, const std::optional<double>& tol) {
    if (actual.is_number()) {
        double e = 0;
        return !tok.quoted && ParseWrittenDouble(tok.text, e) &&
               NumbersMatch(actual.get<double>(), e, actual.is_number_float(), tol);
    }
    if (actual.is_boolean())
        return !tok.quoted && tok.text == (actual.get<bool>() ? "true" : "false");
    // Quotes make no difference against a string field: idle and "idle" both match it.
    if (actual.is_string()) return actual.get<std::string>() == tok.text;
    return false;
}

json TokenToJson(const ScriptToken& t) {
    if (t.quoted) return t.text;
    if (t.text == "true") return true;
    if (t.text == "false") return false;
    long long i = 0;
    // Integers are tried before doubles, so 5 stays an integer while 5.0, +5 and whole numbers too
    // big for long long become doubles. What fits neither is kept as text.
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), i);
    if (ec == std::errc() && end == t.text.data() + t.text.size()) return i;
    double d = 0;
    if (ParseWrittenDouble(t.text, d)) return d;
    return t.text;
}

}  // namespace karanlik
