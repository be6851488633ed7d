#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/clock.h"

namespace eng {

/// The conventions of one language and region for dates and numbers, all on the Gregorian
/// calendar. Date patterns use d, dd, M, MM, yyyy, h, hh, H, HH, mm, ss and tt (the AM/PM
/// designator); any other character stands for itself.
struct Culture {
    std::string name;                   ///< "en-US"
    std::string shortDate;              ///< "M/d/yyyy"
    std::string longTime;               ///< "h:mm:ss tt"
    std::string am, pm;                 ///< designators for tt
    std::string group;                  ///< group separator (UTF-8)
    std::string decimal;                ///< decimal separator (UTF-8)
    std::vector<int> groupSizes = {3};  ///< from the right; the last repeats ({3, 2} in India)

    /// The general date-and-time form: short date, a space, long time
    /// (en-US "12/23/2026 9:35:58 PM").
    std::string FormatDateTime(const DateTime& t) const;
    /// Reads the general form back; no value for any text it does not fully accept.
    std::optional<DateTime> ParseDateTime(std::string_view text) const;
    /// "n0": whole, half away from zero, with group separators (2,500 in en-US).
    std::string FormatN0(double value) const;
    /// "f0": whole, half away from zero, no separators, never "-0".
    std::string FormatF0(double value) const;

    /// A known culture by name ("tr-TR", also "tr_TR.UTF-8" and "tr"); null when unknown.
    static const Culture* Find(std::string_view name);
    /// Every known culture.
    static const std::vector<Culture>& All();

    /// The culture the game formats with now (en-US until set).
    static const Culture& Current();
    /// Makes `name` current. Returns false, leaving the current one, when unknown.
    static bool Set(std::string_view name);
    /// From `option` (--culture) when not empty, else LC_ALL, else LANG, else en-US. An
    /// unknown name is a warning in the log and means en-US.
    static const Culture& Choose(std::string_view option);
};

}  // namespace eng
