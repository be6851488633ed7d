/*
 * Passes static calls to one PrefStore shared by the whole process, made in memory on first use
 * and destroyed when an opening method replaces it, so a reference from Store must not be kept
 * across OpenIn, OpenInMemory or Reopen.
 */
#include "engine/platform/prefs.h"

#include <memory>

namespace eng {
namespace {
std::unique_ptr<PrefStore>& Current() {
    static std::unique_ptr<PrefStore> store;
    return store;
}
}  // namespace

PrefStore& Prefs::Store() {
    auto& s = Current();
    if (!s) s = std::make_unique<PrefStore>();
    return *s;
}

float Prefs::GetFloat(std::string_view key) { return Store().GetFloat(key); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
int32_t Prefs::GetInt(std::string_view key) { return Store().GetInt(key); }
void Prefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
std::string Prefs::GetString(std::string_view key) { return Store().GetString(key); }
void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

PrefStore& Prefs::OpenIn(const std::filesystem::path& dir) {
    auto& s = Current();
    s.reset();  // close the old file before a new one (maybe the same) is opened
    s = PrefStore::Open(dir / kFileName);
    return *s;
}

PrefStore& Prefs::OpenInMemory() {
    Current() = std::make_unique<PrefStore>();
    return *Current();
}

PrefStore& Prefs::Reopen() {
    auto& s = Current();
    if (!s || s->file().empty()) return Store();
    // A copy, because the reference from file() dies with the store at the reset.
    const std::filesystem::path file = s->file();
    // The destructor tries to write what is still unsaved before the file is loaded again.
    s.reset();
    s = PrefStore::Open(file);
    return *s;
}

void Prefs::ResetAll() { Store().Clear(); }
std::vector<PrefEntry> Prefs::Entries() { return Store().Entries(); }

}  // namespace eng
