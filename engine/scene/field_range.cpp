/*
 * Formats numbers and the limits of a reflected field as text, and brings JSON values within those
 * limits. Limit changes the value in place and returns what was there before, so the caller can
 * report the correction.
 */
#include "engine/scene/field_range.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {

std::string FormatNumber(double v) {
    std::ostringstream out;
    // Six significant digits hide float rounding: 0.1f widened to double prints as "0.1".
    out.precision(6);
    out << v;
    return out.str();
}

std::string FieldRange::Text() const {
    const bool low = std::isfinite(min), high = std::isfinite(max);
    if (low && high) return FormatNumber(min) + " to " + FormatNumber(max);
    if (low) return (above ? "above " : "at least ") + FormatNumber(min);
    if (high) return "at most " + FormatNumber(max);
    return "any number";
}

std::string FieldRange::Limit(nlohmann::json& value, bool& refused) const {
    if (value.is_array()) {
        std::string first;
        // The loop goes on after the first number found outside, so the later ones are corrected
        // too.
        for (auto& e : value) {
            std::string found = Limit(e, refused);
            if (first.empty()) first = std::move(found);
        }
        return first;
    }
    if (!value.is_number()) return "";  // the field's own reader reports the wrong type
    const double v = value.get<double>();
    if (Contains(v)) return "";
    // Taken before the value is overwritten. With a range of 0 to 10, 12 becomes 10 and "12" is
    // returned.
    const std::string found = value.dump();
    if (v > max)
        value = max;
    else if (above)
        refused = true;
    else
        value = min;
    return found;
}

}  // namespace eng
