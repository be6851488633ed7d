#pragma once
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {

/// The values a reflected number field allows: `min` to `max`, both included unless `above`
/// leaves `min` out. `karanlik check` enforces it and `karanlik components` prints it.
struct FieldRange {
    /// No bound on that side.
    static constexpr double kNone = std::numeric_limits<double>::infinity();
    double min = -kNone;
    double max = kNone;
    bool above = false;

    bool Contains(double v) const { return (above ? v > min : v >= min) && v <= max; }
    /// "0 to 1", "at least 0", "above 0", "at most 10".
    std::string Text() const;
    /// Brings every number in `value` (a number, or arrays of them) within the range. Returns
    /// the first number that was outside ("" when none was). `refused` is set when one lay at
    /// or below an excluded `min`: no nearest allowed value exists, so nothing should be set.
    std::string Limit(nlohmann::json& value, bool& refused) const;
};

/// A number as a designer writes it: "0.5", "8", "1e+06".
std::string FormatNumber(double v);

}  // namespace eng
