/*
 * Keeps declared save keys in one function-local vector, created on first use.
 */
#include "engine/platform/saved.h"

#include <memory>

namespace eng {
namespace {
std::vector<SaveKeyInfo>& Keys() {
    static std::vector<SaveKeyInfo> keys;
    return keys;
}
}  // namespace

std::string SaveKeyInfo::DefaultText() const { return type == PrefType::String ? "\"\"" : "0"; }

void SaveKeys::Declare(SaveKeyInfo info) {
    if (Find(info.key)) return;
    Keys().push_back(std::move(info));
}

const std::vector<SaveKeyInfo>& SaveKeys::All() { return Keys(); }

// A linear search; the pointer holds only until the next `Declare`, which may move the vector's
// storage.
const SaveKeyInfo* SaveKeys::Find(std::string_view key) {
    for (auto& k : Keys())
        if (k.key == key) return &k;
    return nullptr;
}

}  // namespace eng
