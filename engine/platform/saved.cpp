/*
 * Holds the registry of declared save keys and works out what each key accepts. Declare fills one
 * list that Find searches from front to back. The checks and texts for a key all build on Default,
 * so a value is judged and described against the same fallback.
 */
#include "engine/platform/saved.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <variant>

namespace eng {
namespace {
// Built on first use, so a Declare that runs during another file's static initialization finds it
// ready.
std::vector<SaveKeyInfo>& Keys() {
    static std::vector<SaveKeyInfo> keys;
    return keys;
}

// Shortest round-trip form; a float as a float, so 0.1f reads back as 0.1.
template <class N>
std::string NumberText(N n) {
    // The shortest form of a double needs at most 24 characters, so the conversion always fits.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

std::string ValueText(const PrefValue& v) {
    if (auto* f = std::get_if<float>(&v)) return NumberText(*f);
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    return "\"" + std::get<std::string>(v) + "\"";
}

std::optional<double> NumberOf(const PrefValue& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    return std::nullopt;
}
}  // namespace

PrefValue SaveKeyInfo::Default() const {
    // Relies on PrefValue listing its alternatives in the order of PrefType. A fallback of another
    // type is ignored: an int 5 on a string key gives "".
    if (static_cast<PrefType>(fallback.index()) == type) return fallback;
    switch (type) {
        case PrefType::Float:
            return 0.0f;
        case PrefType::Int:
            return int32_t{0};
        case PrefType::String:
            break;
    }
    return std::string();
}

std::string SaveKeyInfo::DefaultText() const { return ValueText(Default()); }

bool SaveKeyInfo::Allows(const PrefValue& v) const {
    if (static_cast<PrefType>(v.index()) != type) return false;
    // Comes before the range test because the default may lie outside it: with 0.25 to 4 and
    // default 0, 0 passes and 0.1 does not.
    if (v == Default()) return true;
    const auto n = NumberOf(v);
    if (!n) return true;  // strings have no range
    // 2.5 has floor 2 and is refused. NaN equals nothing, so it fails here, and fails the
    // comparisons below even when the bounds are open.
    if (whole && std::floor(*n) != *n) return false;
    // A float key's bounds as floats, so a declared 0.1 admits the stored 0.1f.
    if (type == PrefType::Float)
        return *n >= static_cast<float>(min) && *n <= static_cast<float>(max);
    return *n >= min && *n <= max;
}

std::string SaveKeyInfo::RangeText() const {
    if (type == PrefType::String) return "any text";
    const bool low = std::isfinite(min), high = std::isfinite(max);
    std::string s = low && high ? NumberText(min) + " to " + NumberText(max)
                    : low       ? NumberText(min) + " or more"
                    : high      ? NumberText(max) + " or less"
                                : std::string("any value");
    if (whole && type == PrefType::Float) s += ", whole numbers";
    // Safe to dereference, as string keys returned above. A whole float key with min 1, no max and
    // default 0 reads "1 or more, whole numbers, or 0".
    const double d = *NumberOf(Default());
    if (d < min || d > max) s += ", or " + DefaultText();
    return s;
}

void SaveKeys::Declare(SaveKeyInfo info) {
    if (Find(info.key)) return;
    // Growing the list may move its entries, so a pointer from Find holds only until the next new
    // key is declared.
    Keys().push_back(std::move(info));
}

const std::vector<SaveKeyInfo>& SaveKeys::All() { return Keys(); }

const SaveKeyInfo* SaveKeys::Find(std::string_view key) {
    for (auto& k : Keys())
        if (k.key == key) return &k;
    return nullptr;
}

}  // namespace eng
