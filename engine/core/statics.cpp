/*
 * A process-wide list of registered fields, each with the closure that writes its first value
 * back; it is built on first use, so registering during static initialisation works.
 */
#include "engine/core/statics.h"

namespace eng {
namespace {
std::vector<Statics::Entry>& Entries() {
    static std::vector<Statics::Entry> entries;
    return entries;
}
}  // namespace

void Statics::ResetAll() {
    for (auto& e : Entries()) e.reset();
}
const std::vector<Statics::Entry>& Statics::All() { return Entries(); }
const Statics::Entry* Statics::Find(const void* address) {
    for (auto& e : Entries())
        if (e.address == address) return &e;
    return nullptr;
}
void Statics::Add(Entry entry) { Entries().push_back(std::move(entry)); }

}  // namespace eng
