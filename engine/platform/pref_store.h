#pragma once
#include <sys/types.h>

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
/// the store in memory only. Each is logged once. A write that finds the file locked by
/// another program waits up to `kLockWaitMs`; a write that still fails is kept and written
/// with the next change, and at the latest when the store closes, so a passing lock never
/// ends saving; while the lock stays held, later writes do not wait for it again. One thread
/// only.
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
    /// Reads every value of the store at `file` for a tool that only looks, without taking
    /// the write lock, creating, repairing or holding anything (a journal removed before a
    /// crash only gets its name back from its second one): the result lives in memory.
    /// A missing file reads as an empty store. Null, with `error` set, when the file cannot
    /// be read.
    /// `unchanging`: no other program can change the file while it is read (a folder no one
    /// may write), so it is read without locks or journal, as SQLite cannot make them there.
    static std::unique_ptr<PrefStore> Read(const std::filesystem::path& file, std::string& error,
                                           bool unchanging = false);

    /// How long a write waits for another program's lock on the file [ms].
    static constexpr int kLockWaitMs = 250;
    /// How long closing the store waits to write what is still unsaved [ms].
    static constexpr int kCloseWaitMs = 2000;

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
    /// Makes every later commit wait for the disk (synchronous=FULL), so it survives a power
    /// cut too, not only a crash of the game. Costs several times a write; for comparisons.
    /// False when the store is in memory or SQLite refuses.
    bool SetFullDurability();
    /// The file this store was opened on; empty when in memory from the start.
    const std::filesystem::path& file() const { return file_; }
    /// Rows SQLite has changed since this store was opened (tests count writes with it).
    int64_t diskChanges() const;
    /// Writes every change that could not be written before. Returns whether the file now
    /// holds every value (true in memory, where there is nothing to write). Waits up to
    /// `kLockWaitMs` for another program's lock, or not at all while the last write found it
    /// held.
    bool Flush();
    /// The same, waiting up to `waitMs` for another program's lock instead of `kLockWaitMs`
    /// (tools, which have no frame to keep).
    bool Flush(int waitMs);
    /// Forgets the changes not written yet, so that closing does not write them later: a tool
    /// that reported a failed write must not make it on its way out. Reads still show them.
    void DropUnsaved() {
        unsaved_.clear();
        clearUnsaved_ = false;
    }
    /// Keys whose latest change has not reached the file yet.
    size_t unsaved() const { return unsaved_.size() + (clearUnsaved_ ? 1 : 0); }
    /// Whether the last write that failed did so because another program held the file's lock
    /// (false once a write succeeds again).
    bool lockedOut() const { return lockedOut_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Cache = std::unordered_map<std::string, PrefValue, Hash, std::equal_to<>>;

    bool OpenFile(const std::filesystem::path& file, std::string& error, bool& corrupt);
    bool LoadAll(std::string& error, bool& corrupt);
    void CloseDb();
    bool WriteKey(const std::string& key);
    // Commits what is unsaved at the busy timeout set now.
    bool Write();
    void Changed(std::string_view key);
    // Holds the -wal file open, so that its removal shows on the handle itself.
    void WatchJournal();
    // The journal's second name, a hard link that keeps it when its own name is removed.
    std::string KeptJournal() const;
    // Whether the journal held open still stands under its own name.
    bool JournalStands() const;
    void RestoreJournal();
    // Whether the -wal file the store writes was removed (or never watched and is missing).
    bool JournalGone() const;
    void ReplaceJournal();

    Cache cache_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    // Changes not on the file yet: keys to write (or delete, when gone from the cache), and
    // a Clear to do before them.
    std::vector<std::string> unsaved_;
    bool clearUnsaved_ = false;
    bool failing_ = false;  // a failure is logged once, until a write succeeds again
    // The -wal file as opened after the store, held so that a removal, even one during a
    // commit, is seen by the next fstat of it: its link count drops. -1 when unwatched.
    int walFd_ = -1;
    nlink_t walLinks_ = 1;    // the names it had then: its own, and its second when made
    bool lockedOut_ = false;  // the last failure was another program holding the lock
};

}  // namespace eng
