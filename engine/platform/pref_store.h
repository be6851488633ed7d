#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

/// The kind of a stored preference value.
enum class PrefType { Float, Int, String };

/// "float", "int" or "string".
const char* PrefTypeName(PrefType type);

/// One stored value: a 32-bit float, a 32-bit signed integer or a string.
using PrefValue = std::variant<float, int32_t, std::string>;

/// One row of the store, for listings.
struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType type() const { return static_cast<PrefType>(value.index()); }
};

/// The persistent key–value preference store: one SQLite file (WAL, synchronous=NORMAL)
/// with a full in-memory copy of its table. Reads never touch SQLite; a write compares with
/// the copy first, so writing the value already stored costs a lookup and nothing more, and
/// every write that changes a value is committed before it returns.
///
/// Keys are exact byte strings (UTF-8): no case folding, no normalisation. A missing key, or
/// one stored with another type, reads as the type's default (0, 0.0, "").
///
/// Bad states never stop the game: a file that is not a database or fails its integrity
/// check is renamed aside and a fresh store started; a place that cannot be written leaves
/// the store in memory only. Each is logged once. One thread only.
class PrefStore {
public:
    /// An empty store that lives in memory only.
    PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    ~PrefStore();

    /// Opens (or creates) the store at `file`. On any failure the store is in memory only
    /// and the reason has been logged; the returned store is always usable.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);

    float GetFloat(std::string_view key) const;
    int32_t GetInt(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    /// The stored value of `key`, whatever its type; null when missing.
    const PrefValue* Find(std::string_view key) const;

    void SetFloat(std::string_view key, float value);
    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, PrefValue value);

    /// Removes one key (tools and tests; the game never deletes). Returns whether it existed.
    bool Delete(std::string_view key);
    /// Removes every key: a fresh install.
    void Clear();

    /// Every entry, sorted by key.
    std::vector<PrefEntry> Entries() const;
    size_t size() const { return cache_.size(); }

    /// True when the store has no file behind it (by choice or after a failure).
    bool inMemory() const { return db_ == nullptr; }
    /// The file this store was opened on; empty when in memory from the start.
    const std::filesystem::path& file() const { return file_; }
    /// Rows SQLite has changed since this store was opened (tests count writes with it).
    int64_t diskChanges() const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Cache = std::unordered_map<std::string, PrefValue, Hash, std::equal_to<>>;

    bool OpenFile(const std::filesystem::path& file, std::string& error, bool& corrupt);
    bool LoadAll(std::string& error, bool& corrupt);
    void CloseDb();
    void WriteFailed(const char* what);
    void Persist(const std::string& key, const PrefValue& value);

    Cache cache_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
};

}  // namespace eng
