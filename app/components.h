#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace karanlik {
/// `karanlik components [NAME…]`: the level designer's reference, printed from the
/// reflection data of every registered component (or those named), by name: each field with
/// its type, whether a scene sets it (configuration) or the game keeps it (state), whether a
/// reference must be filled, its allowed values; each static and each handler. Returns 0, or
/// 1 when a name is not a registered component. `asJson` prints them as one JSON array
/// instead, with each number field's unit and range.
int RunComponents(const std::vector<std::string>& names, std::ostream& out, bool asJson = false);
}  // namespace karanlik
