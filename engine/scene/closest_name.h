#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {
struct ClassInfo;

/// The registered name a misspelling most likely meant: the closest of `names` by edit
/// distance (ignoring case; a swap of two neighbours counts once), if it is within a few
/// edits for a name that long. Empty when none is that close.
std::string ClosestName(std::string_view wrong, const std::vector<std::string>& names);

/// "; did you mean \"NAME\"?" for the closest name, or "" when none is close.
std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& names);

/// Every registered component name; the fields a scene may set on `info` (not its state);
/// its handlers.
std::vector<std::string> ComponentNames();
std::vector<std::string> SettableFieldNames(const ClassInfo& info);
std::vector<std::string> HandlerNames(const ClassInfo& info);

}  // namespace eng
