#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"

/// How the play-script runner writes values in its messages and compares them with what a
/// script wrote.
namespace karanlik {

std::string Quote(const std::string& s);
/// A field's or a pref's value as a message shows it: numbers as FormatNumber writes them,
/// texts quoted, arrays spaced, null as "nothing".
std::string DescribeJson(const nlohmann::json& j);
/// The tokens as the script wrote them, quotes put back.
std::string DescribeTokens(const std::vector<ScriptToken>& tokens);
/// `expected`, then ` ± TOL` when there is a tolerance.
std::string WithTolerance(const std::string& expected, const std::optional<double>& tol);

/// Within `tol` when given; else floats compare at float precision, so 0.1 matches 0.1f.
bool NumbersMatch(double actual, double expected, bool actualIsFloat,
                  const std::optional<double>& tol);
/// One value against one written token: a number, true/false, or a text.
bool TokenMatches(const nlohmann::json& actual, const ScriptToken& tok,
                  const std::optional<double>& tol);
/// A value of a `set` or a comparison, from what the script wrote: a quoted text stays a
/// text; true, false, whole numbers and numbers are read as such.
nlohmann::json TokenToJson(const ScriptToken& t);

}  // namespace karanlik
