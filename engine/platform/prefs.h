#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/pref_store.h"

namespace eng {

/// The save store the game talks to: static calls on the current `PrefStore`. Until a store
/// is opened the calls go to an empty in-memory store, so tests need no files.
class Prefs {
public:
    static float GetFloat(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    static int32_t GetInt(std::string_view key);
    static void SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);

    // --- for the app, the runner and tests ---------------------------------------------

    /// Opens `dir`/save.db as the current store (the directory must exist). Falls back to
    /// memory, with the reason logged, when the file cannot be used.
    static PrefStore& OpenIn(const std::filesystem::path& dir);
    /// Makes a fresh empty in-memory store current.
    static PrefStore& OpenInMemory();
    /// Closes the file and opens it again, as a restart of the app would; in memory the
    /// values stay as they are.
    static PrefStore& Reopen();
    /// Deletes every key: a fresh install.
    static void ResetAll();
    /// Every entry, sorted by key.
    static std::vector<PrefEntry> Entries();
    /// The current store.
    static PrefStore& Store();

    /// The store file's name inside the data directory.
    static constexpr const char* kFileName = "save.db";
};

}  // namespace eng
