#include "engine/platform/pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

// The value column has no declared type, so SQLite converts nothing by column affinity. The type
// column holds the PrefValue index: 0 float, 1 int, 2 string.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Comes first so that int 1 and float 1.0 count as different and the std::get on b below
    // cannot throw.
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so NaN is stable and 0.0 / -0.0 stay distinct.
    if (auto* fa = std::get_if<float>(&a))
        return std::memcmp(fa, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

/// Runs one statement that returns at most a text in its first column.
int ExecText(sqlite3* db, const char* sql, std::string* firstColumn) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && firstColumn) {
        // A NULL column gives a null pointer, stored as an empty string. With no row at all,
        // firstColumn keeps what it had.
        const auto* t = sqlite3_column_text(st, 0);
        *firstColumn = t ? reinterpret_cast<const char*>(t) : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    // The loop above steps past later rows, so the statement runs to its end while only the first
    // row is kept. SQLITE_DONE becomes SQLITE_OK, which gives callers one value to compare with.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool IsCorruption(int rc) {
    // Extended codes keep the primary code in the low byte: 779 (SQLITE_CORRUPT_INDEX) & 0xff is
    // 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string AsideName(const std::filesystem::path& file, const char* why = "corrupt") {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = file.string() + "." + why + "-" + stamp;
    std::string name = base;
    std::error_code ec;
    // The stamp is exact only to the second, so a name already taken gets -2, then -3 and so on.
    // If exists fails it returns false, which ends the loop.
    for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Float:
            return "float";
        case PrefType::Int:
            return "int";
        case PrefType::String:
            return "string";
    }
    // Reached only by a number cast to PrefType from outside the enum.
    return "?";
}

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() {
    if (db_ && unsaved()) {
        if (!Flush(kCloseWaitMs))
            Log::Error("save store ", file_.string(), ": ", unsaved(),
                       " change(s) could not be written before closing");
    }
    // Closing writes the journal into the store and removes it; its second name goes first,
    // so that a crash in between leaves the journal under its own name.
    if (db_ && !unsaved()) ::unlink(KeptJournal().c_str());
    CloseDb();
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file) {
    auto store = std::make_unique<PrefStore>();
    store->file_ = file;
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec)) &&
        !std::filesystem::exists(file, ec)) {
        // Opening would create the store wherever the link points, outside the data folder.
        const std::string aside = AsideName(file, "link");
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            Log::Error("save store ", file.string(),
                       " is a link to nowhere that cannot be moved aside (", ec.message(),
                       "); the game keeps running and this session's progress is kept in "
                       "memory only");
            return store;
        }
        Log::Error("save store ", file.string(), " was a link to ",
                   std::filesystem::read_symlink(aside, ec).string(),
                   ", which does not exist; moved the link to ", aside,
                   " and started a fresh store in the data folder");
    }
    std::string error;
    bool corrupt = false;
    if (store->OpenFile(file, error, corrupt) && store->LoadAll(error, corrupt)) return store;
    store->CloseDb();
    store->cache_.clear();
    if (corrupt) {
        const std::string aside = AsideName(file);
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (!ec) {
            // The journal files belong to the damaged file; a fresh store must not replay them.
            ::unlink(store->KeptJournal().c_str());
            for (const char* suffix : {"-wal", "-shm"}) {
                std::error_code ignored;
                const std::filesystem::path side = file.string() + suffix;
                if (std::filesystem::exists(side, ignored))
                    std::filesystem::rename(side, aside + suffix, ignored);
            }
            std::string again;
            bool corruptAgain = false;
            if (store->OpenFile(file, again, corruptAgain) && store->LoadAll(again, corruptAgain)) {
                Log::Error("save store ", file.string(), " was damaged (", error, "); moved it to ",
                           aside, " and started a fresh store");
                return store;
            }
            store->CloseDb();
            store->cache_.clear();
            error += "; a fresh store could not be started either: " + again;
        } else {
            error += "; it could not be moved aside: " + ec.message();
        }
    }
    // A store the game may not write (a read-only folder or file) still holds the player's
    // progress: play on with it, in memory.
    std::string readError;
    if (!corrupt) {
        auto looked = Read(file, readError);
        if (!looked || !looked->size()) looked = Read(file, readError, true);
        if (looked && looked->size()) {
            store->cache_ = std::move(looked->cache_);
            error += "; its " + std::to_string(store->cache_.size()) + " saved value(s) are read";
        }
    }
    Log::Error("save store ", file.string(), " cannot be used (", error,
               "); the game keeps running and this session's progress is kept in memory only");
    return store;
}

std::unique_ptr<PrefStore> PrefStore::Read(const std::filesystem::path& file, std::string& error,
                                           bool unchanging) {
    auto store = std::make_unique<PrefStore>();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return store;  // nothing saved yet
    // Opening a FIFO or a device to read could wait forever.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "not a file";
        return nullptr;
    }
    store->file_ = file;
    // A journal removed before a crash holds saves under its second name only: a look that
    // left it there would show the store as it was before them. Putting the name back is no
    // change to what is stored.
    if (!unchanging) store->RestoreJournal();
    int rc = SQLITE_OK;
    if (unchanging) {
        // No locks and no journal: SQLite cannot make them in a folder it may not write.
        std::string uri = "file:";
        for (const char c : file.string()) {
            if (c == '%' || c == '?' || c == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                uri += hex;
            } else {
                uri += c;
            }
        }
        uri += "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &store->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    } else {
        rc = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(store->db_, kLockWaitMs);
        std::string tables;
        rc = ExecText(store->db_, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'",
                      &tables);
        bool corrupt = false;
        if (rc == SQLITE_OK && tables != "0" && !store->LoadAll(error, corrupt)) rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK && error.empty())
        error = store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc);
    store->CloseDb();
    if (rc != SQLITE_OK) return nullptr;
    return store;
}

bool PrefStore::SetFullDurability() {
    return db_ && ExecText(db_, "PRAGMA synchronous=FULL", nullptr) == SQLITE_OK;
}

bool PrefStore::OpenFile(const std::filesystem::path& file, std::string& error, bool& corrupt) {
    corrupt = false;
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    // sqlite would open a read-only file read-only without a word; ask first.
    if (::access(dir.c_str(), W_OK) != 0 ||
        (std::filesystem::exists(file) && ::access(file.c_str(), W_OK) != 0)) {
        error = "the directory " + dir.string() + " or the file cannot be written";
        return false;
    }
    RestoreJournal();
    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        corrupt = IsCorruption(rc);
        return false;
    };
    if (rc != SQLITE_OK) return fail("cannot open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kLockWaitMs);
    std::string mode;
    if ((rc = ExecText(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
        return fail("cannot read");
    if ((rc = ExecText(db_, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK)
        return fail("cannot configure");
    std::string check;
    if ((rc = ExecText(db_, "PRAGMA quick_check", &check)) != SQLITE_OK)
        return fail("integrity check failed");
    if (check != "ok") {
        error = "integrity check failed: " + check;
        corrupt = true;
        return false;
    }
    if ((rc = ExecText(db_, kSchema, nullptr)) != SQLITE_OK) return fail("cannot create the table");
    // Take the write lock once, so a store that could never save is found now, not at the
    // first coin. Another program holding it is no such store: the writes wait and retry.
    if ((rc = ExecText(db_, "BEGIN IMMEDIATE", nullptr)) == SQLITE_OK)
        ExecText(db_, "COMMIT", nullptr);
    else if ((rc & 0xff) != SQLITE_BUSY)
        return fail("cannot write");

    const char* upsert =
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if ((rc = sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                                 SQLITE_PREPARE_PERSISTENT, &remove_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &clear_,
                                 nullptr)) != SQLITE_OK) {
        // A table of another shape under our name: not a save store of ours.
        fail("unexpected table layout");
        corrupt = true;
        return false;
    }
    WatchJournal();
    return true;
}

// Adds to cache_ without emptying it, and a failure partway leaves the rows read so far, so the
// caller must clear or discard them.
bool PrefStore::LoadAll(std::string& error, bool& corrupt) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        error = std::string("cannot read the table: ") + sqlite3_errmsg(db_);
        return false;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Read as bytes with a length, so a zero byte inside a key survives. An empty key gives a
        // null pointer, replaced by an empty literal below.
        const auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        // These numbers are the PrefValue index that WriteKey stored. Reordering the variant would
        // make existing files read wrongly.
        switch (sqlite3_column_int(st, 1)) {
            case 0:
                cache_[key] = static_cast<float>(sqlite3_column_double(st, 2));
                break;
            case 1:
                cache_[key] = static_cast<int32_t>(sqlite3_column_int64(st, 2));
                break;
            case 2: {
                const auto* t = static_cast<const char*>(sqlite3_column_blob(st, 2));
                cache_[key] =
                    std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                break;
            }
            default:
                // The row stays in the file and is only left out of cache_, so its key reads as
                // missing.
                ++skipped;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = std::string("cannot read the table: ") + sqlite3_errmsg(db_);
        corrupt = IsCorruption(rc);
        return false;
    }
    if (skipped)
        Log::Warning("save store ", file_.string(), ": ignored ", skipped,
                     " row(s) of unknown type");
    return true;
}

void PrefStore::CloseDb() {
    if (walFd_ >= 0) ::close(walFd_);
    walFd_ = -1;
    for (auto** st : {&upsert_, &remove_, &clear_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// The pointer holds until the key is deleted or the store is cleared or destroyed: growth of
// cache_ does not move its nodes, and Set assigns in place.
const PrefValue* PrefStore::Find(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

float PrefStore::GetFloat(std::string_view key) const {
    const PrefValue* v = Find(key);
    // Nothing is converted: a key that holds int 3 reads as 0.0 here.
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : 0.0f;
}

int32_t PrefStore::GetInt(std::string_view key) const {
    const PrefValue* v = Find(key);
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : 0;
}

std::string PrefStore::GetString(std::string_view key) const {
    const PrefValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

void PrefStore::SetFloat(std::string_view key, float value) { Set(key, PrefValue(value)); }
void PrefStore::SetInt(std::string_view key, int32_t value) { Set(key, PrefValue(value)); }
void PrefStore::SetString(std::string_view key, std::string_view value) {
    // Compared before a std::string is built, so setting an unchanged text allocates nothing.
    if (const PrefValue* v = Find(key))
        if (auto* s = std::get_if<std::string>(v); s && *s == value) return;
    Set(key, PrefValue(std::string(value)));
}

void PrefStore::Set(std::string_view key, PrefValue value) {
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        // If an earlier write of this same value failed, its key is still in unsaved_ and waits
        // for the next Flush.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        it = cache_.emplace(std::string(key), std::move(value)).first;
    }
    Changed(it->first);
}

void PrefStore::Changed(std::string_view key) {
    if (!db_) return;
    // A key is queued once however often it changes: three failed writes of one key lead to one
    // row written later, with the latest value.
    if (std::find(unsaved_.begin(), unsaved_.end(), key) == unsaved_.end())
        unsaved_.emplace_back(key);
    Flush();
}

bool PrefStore::WriteKey(const std::string& key) {
    auto it = cache_.find(key);
    // cache_ decides what is written: a key set and then deleted before it was saved ends as a
    // DELETE, which does no harm when the row is missing.
    sqlite3_stmt* st = it == cache_.end() ? remove_ : upsert_;
    // SQLITE_STATIC means SQLite makes no copy, so key and value must stay unchanged until the
    // step is done.
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != cache_.end()) {
        const PrefValue& value = it->second;
        sqlite3_bind_int(st, 2, static_cast<int>(value.index()));
        if (auto* f = std::get_if<float>(&value))
            sqlite3_bind_double(st, 3, static_cast<double>(*f));
        else if (auto* i = std::get_if<int32_t>(&value))
            sqlite3_bind_int(st, 3, *i);
        else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    const int rc = sqlite3_step(st);
    // Needed after an error too, or the statement could not be used for the next key. Clearing the
    // bindings then drops the pointers into key and value.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

bool PrefStore::Flush() {
    // A lock found held is not waited for again at every change: the game would stall a frame
    // for each coin. The next change tries at once, and closing waits its while.
    return Flush(lockedOut_ ? 0 : kLockWaitMs);
}

bool PrefStore::Write() {
    if (!db_ || (unsaved_.empty() && !clearUnsaved_)) return true;
    // Several changes go in one transaction, so a kill leaves all or none of them.
    const bool batch = clearUnsaved_ || unsaved_.size() > 1;
    bool ok = !batch || ExecText(db_, "BEGIN IMMEDIATE", nullptr) == SQLITE_OK;
    if (ok && clearUnsaved_) {
        ok = sqlite3_step(clear_) == SQLITE_DONE;
        sqlite3_reset(clear_);
    }
    for (size_t i = 0; ok && i < unsaved_.size(); ++i) ok = WriteKey(unsaved_[i]);
    if (ok && batch) ok = ExecText(db_, "COMMIT", nullptr) == SQLITE_OK;
    if (!ok) {
        const int code = sqlite3_extended_errcode(db_);
        const std::string why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) ExecText(db_, "ROLLBACK", nullptr);
        const bool locked = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
        // Logged once per spell of failures, and again when the cause changes.
        if (!std::exchange(failing_, true) || locked != lockedOut_) {
            if (locked)
                Log::Error("save store ", file_.string(),
                           ": another program holds its lock; the change is kept in memory, not "
                           "yet on disk, and saved with the next change and when the game quits");
            else
                Log::Error("save store ", file_.string(), ": cannot save (", why,
                           "); the game keeps running and saves again with the next change and "
                           "when it quits");
        }
        lockedOut_ = locked;
        return false;
    }
    // The commit may have gone into a journal removed before or during it: checked on the
    // handle held on it, one fstat, and the store rewritten before the change counts as saved.
    if (JournalGone()) {
        // Only its second name gone (another program closing the same store took it): named
        // again. Its own name gone: the journal is written into the store and made anew.
        if (JournalStands())
            WatchJournal();
        else
            ReplaceJournal();
        if (!db_) {  // logged: the session goes on in memory
            unsaved_.clear();
            clearUnsaved_ = false;
            return false;
        }
    }
    unsaved_.clear();
    clearUnsaved_ = false;
    lockedOut_ = false;
    if (std::exchange(failing_, false))
        Log::Info("save store ", file_.string(), ": saving again, nothing was lost");
    return true;
}

bool PrefStore::Flush(int waitMs) {
    if (!db_ || (unsaved_.empty() && !clearUnsaved_)) return true;
    if (waitMs != kLockWaitMs) sqlite3_busy_timeout(db_, waitMs);
    const bool ok = Write();
    if (db_ && waitMs != kLockWaitMs) sqlite3_busy_timeout(db_, kLockWaitMs);
    return ok;
}

void PrefStore::WatchJournal() {
    if (walFd_ >= 0) ::close(walFd_);
    const std::string wal = file_.string() + "-wal", kept = KeptJournal();
    // O_NOFOLLOW and O_NONBLOCK: whatever was planted under the name is never waited on.
    walFd_ = ::open(wal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A second name for the journal: removed under its own, what it holds still survives a
    // crash, and the next start puts it back.
    ::unlink(kept.c_str());
    struct stat st {};
    walLinks_ = 1;
    if (walFd_ >= 0 && ::fstat(walFd_, &st) == 0 && S_ISREG(st.st_mode) &&
        ::link(wal.c_str(), kept.c_str()) == 0)
        walLinks_ = 2;
}

bool PrefStore::JournalStands() const {
    struct stat held {
    }, named{};
    return walFd_ >= 0 && ::fstat(walFd_, &held) == 0 && held.st_nlink > 0 &&
           ::lstat((file_.string() + "-wal").c_str(), &named) == 0 && named.st_ino == held.st_ino &&
           named.st_dev == held.st_dev;
}

std::string PrefStore::KeptJournal() const { return file_.string() + "-wal.kept"; }

// A journal removed under its own name before a crash is put back from its second name before
// SQLite looks for it, so its saves are read again. One of its own there is used, unless it is
// a newer empty one made after the removal.
void PrefStore::RestoreJournal() {
    const std::string wal = file_.string() + "-wal", kept = KeptJournal();
    struct stat k {
    }, w{};
    if (::lstat(kept.c_str(), &k) != 0) return;
    if (!S_ISREG(k.st_mode)) {
        ::unlink(kept.c_str());
        return;
    }
    const bool present = ::lstat(wal.c_str(), &w) == 0;
    if (present && w.st_ino == k.st_ino && w.st_dev == k.st_dev) return;  // the same journal
    if (present && S_ISREG(w.st_mode) && w.st_size > 32) {
        ::unlink(kept.c_str());  // the journal there holds saves of its own: it is the one
        return;
    }
    if (::rename(kept.c_str(), wal.c_str()) == 0)
        Log::Warning("save store ", file_.string(),
                     ": its journal had been removed; put it back from its second name, with "
                     "the saves in it");
}

bool PrefStore::JournalGone() const {
    struct stat st {};
    // Either name gone: the journal is replaced, and both are made again.
    if (walFd_ >= 0) return ::fstat(walFd_, &st) != 0 || st.st_nlink < walLinks_;
    // Not watched (another program's lock kept it from being made at open): by its name.
    return ::stat((file_.string() + "-wal").c_str(), &st) != 0;
}

// Saves since the last checkpoint live only in the -wal file. Removed while the store is
// open, SQLite goes on writing into the unlinked file, and a crash would lose all of it: copy
// it into the store now, through the handle still open, and start a journal of its own.
void PrefStore::ReplaceJournal() {
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Its saves are in the store now; a crash from here must not replay the old journal. Left
    // when they are not, for the next start to put back.
    if (rc == SQLITE_OK) ::unlink(KeptJournal().c_str());
    CloseDb();
    std::string error;
    bool corrupt = false;
    if (rc == SQLITE_OK && OpenFile(file_, error, corrupt)) {
        Log::Warning("save store ", file_.string(),
                     ": its journal was removed; wrote it into the store and started a new one");
    } else {
        if (error.empty()) error = sqlite3_errstr(rc);
        CloseDb();
        Log::Error("save store ", file_.string(), ": its journal was removed and the store cannot ",
                   "be opened again (", error,
                   "); the game keeps running and this session's progress is kept in memory only");
    }
}

bool PrefStore::Delete(std::string_view key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return false;
    cache_.erase(it);
    // Comes after the erase, because the key's absence from cache_ is what makes WriteKey choose
    // the DELETE.
    Changed(key);
    return true;
}

void PrefStore::Clear() {
    cache_.clear();
    if (!db_) return;
    // The DELETE of all rows covers keys queued so far; later ones are queued anew and written
    // after it.
    unsaved_.clear();
    clearUnsaved_ = true;
    Flush();
}

std::vector<PrefEntry> PrefStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(cache_.size());
    for (const auto& [k, v] : cache_) out.push_back({k, v});
    // cache_ has no useful order of its own, so sorting keeps listings stable.
    std::sort(out.begin(), out.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

// SQLite counts per connection, so replacing the journal starts the count again.
int64_t PrefStore::diskChanges() const { return db_ ? sqlite3_total_changes64(db_) : 0; }

}  // namespace eng
