/*
 * Checks that preferences keep their values, types and exact keys through reopening, a killed
 * process, locks held by other connections, damaged files and places that cannot be written. The
 * tests change a store in a temporary directory, then look at the result by reopening it or
 * through a separate SQLite connection. Some go through the process-wide Prefs and Log, which
 * DataDir::Use points at a folder; these put Prefs back in memory at the end. The log history is
 * shared too, so it is cleared before the step whose errors are counted.
 */
#include "engine/platform/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using eng::PrefStore;

TEST(PrefStore, MissingAndWrongTypeKeysReadAsTheTypesDefault) {
    TempDir dir;
    auto store = PrefStore::Open(dir / "save.db");
    // A store that had fallen back to memory would pass the reads below without touching a file.
    ASSERT_FALSE(store->inMemory());
    store->SetFloat("f", 2.5f);
    store->SetInt("i", 7);
    store->SetString("s", "metin");

    struct Case {
        const char* key;
        float f;
        int32_t i;
        const char* s;
    };
    // Reads do not convert between types: the int 7 read as a float gives 0, just as an absent key
    // does.
    for (const Case& c : {Case{"f", 2.5f, 0, ""}, Case{"i", 0.0f, 7, ""},
                          Case{"s", 0.0f, 0, "metin"}, Case{"absent", 0.0f, 0, ""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetFloat(c.key), c.f);
        EXPECT_EQ(store->GetInt(c.key), c.i);
        EXPECT_EQ(store->GetString(c.key), c.s);
    }
}

TEST(PrefStore, ValuesAndTypesSurviveReopening) {
    TempDir dir;
    {
        auto store = PrefStore::Open(dir / "save.db");
        store->SetFloat("skorcoin", 1250.0f);
        store->SetFloat("tiny", 1e-7f);
        // INT32_MIN is spelled as a subtraction because 2147483648 does not fit an int before the
        // minus sign is applied.
        store->SetInt("hangidil", -2147483647 - 1);
        store->SetString("LastClaimTime", "23.12.2026 21:35:58");
        store->SetInt("retyped", 3);
        store->SetString("retyped", "now a string");  // a key keeps one value, of the last type
    }
    // The first store was closed at the end of its block, so these values can only come from the
    // file.
    auto store = PrefStore::Open(dir / "save.db");
    EXPECT_EQ(store->GetFloat("skorcoin"), 1250.0f);
    EXPECT_EQ(store->GetFloat("tiny"), 1e-7f);
    EXPECT_EQ(store->GetInt("hangidil"), INT32_MIN);
    EXPECT_EQ(store->GetString("LastClaimTime"), "23.12.2026 21:35:58");
    EXPECT_EQ(store->GetInt("retyped"), 0);
    EXPECT_EQ(store->GetString("retyped"), "now a string");
    // Six writes leave five keys, since the second write to "retyped" replaced the first, type and
    // all.
    EXPECT_EQ(store->size(), 5u);
}

TEST(PrefStore, KeysAreExactBytes) {
    TempDir dir;
    {
        auto store = PrefStore::Open(dir / "save.db");
        // The hex escape stops at m, which is no hex digit, so the key holds the two UTF-8 bytes
        // C4 B1 and then "mkalt". The read below spells the same key with the letter itself.
        store->SetInt("puan\xC4\xB1mkalt", 5);  // dotless ı, U+0131
        store->SetInt("puanimkalt", 3);
        store->SetInt("PUANIMKALT", 1);
        // The quote in the key and those in the value would break an SQL statement put together by
        // pasting text.
        store->SetString("it's; DROP TABLE prefs; --", "'\"");
    }
    auto store = PrefStore::Open(dir / "save.db");
    EXPECT_EQ(store->GetInt("puanımkalt"), 5);
    EXPECT_EQ(store->GetInt("puanimkalt"), 3);
    EXPECT_EQ(store->GetInt("PUANIMKALT"), 1);
    EXPECT_EQ(store->GetString("it's; DROP TABLE prefs; --"), "'\"");
    EXPECT_EQ(store->size(), 4u);
}

TEST(PrefStore, WritingTheStoredValueTouchesNothing) {
    TempDir dir;
    auto store = PrefStore::Open(dir / "save.db");
    store->SetInt("puanımkalt", 4);
    store->SetFloat("skorcoin", 10.0f);
    store->SetString("s", "x");
    // The baseline is taken after the first writes, which do reach the disk. The -wal file is
    // SQLite's write-ahead log, where commits are appended, so its size shows writes that a
    // counter might miss. file_size throws if that file is absent.
    const int64_t before = store->diskChanges();
    const auto walSize = std::filesystem::file_size(dir / "save.db-wal");
    for (int frame = 0; frame < 100; ++frame) {
        store->SetInt("puanımkalt", 4);
        store->SetFloat("skorcoin", 10.0f);
        store->SetString("s", "x");
    }
    EXPECT_EQ(store->diskChanges(), before);
    EXPECT_EQ(std::filesystem::file_size(dir / "save.db-wal"), walSize);

    store->SetFloat("skorcoin", 11.0f);
    store->SetFloat("skorcoin", -0.0f);
    store->SetFloat("skorcoin", 0.0f);  // 0 and -0 are different values to keep
    // The three changes are 10 to 11, 11 to -0 and -0 to 0. Comparing floats with == would take -0
    // and 0 as equal, skip the last write and give before + 2.
    EXPECT_EQ(store->diskChanges(), before + 3);
}

TEST(PrefStore, DeleteAndClearReachTheFile) {
    TempDir dir;
    {
        auto store = PrefStore::Open(dir / "save.db");
        store->SetFloat("a", 1);
        store->SetFloat("b", 2);
        EXPECT_TRUE(store->Delete("a"));
        // Delete reports whether the key was there, so the second call returns false.
        EXPECT_FALSE(store->Delete("a"));
    }
    {
        auto store = PrefStore::Open(dir / "save.db");
        EXPECT_EQ(store->Entries().size(), 1u);
        EXPECT_EQ(store->Entries()[0].key, "b");
        // The store is destroyed right after this, and the reopened one must find no entries.
        store->Clear();
    }
    EXPECT_EQ(PrefStore::Open(dir / "save.db")->size(), 0u);
}

TEST(PrefStore, AKilledProcessLosesNothingItSaved) {
    TempDir dir;
    // The store is opened only in the child, because an SQLite connection must not be carried
    // across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PrefStore::Open(dir / "save.db");
        store->SetFloat("skorcoin", 300.0f);
        store->SetString("LastClaimTime", "12/23/2026 9:35:58 PM");
        // SIGKILL runs no destructors and cannot be caught, so both values must have left the
        // process by the time their Set calls returned.
        kill(getpid(), SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child died by the signal; an ordinary exit would prove nothing about a crash.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = PrefStore::Open(dir / "save.db");
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(store->GetFloat("skorcoin"), 300.0f);
    EXPECT_EQ(store->GetString("LastClaimTime"), "12/23/2026 9:35:58 PM");
}

/// Another program's connection to the same file, holding the write lock while it lives.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
        // write. In write-ahead mode readers are not blocked by it, so OnDisk still works while
        // the lock is held.
        ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Closing rolls back the open transaction, which frees the lock without changing the file.
    ~WriteLock() { sqlite3_close(db_); }
    // Tests assert this first, as a lock that was not obtained would block nothing.
    bool held() const { return ok_; }
    void Release() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

/// What another program reads from the file now: the stored float of `key`, or NaN.
float OnDisk(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    // A connection of its own sees only what has been committed, not what the store holds in
    // memory.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    // SQLITE_STATIC makes no copy of the key, which is fine because the caller's string outlives
    // the statement.
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    // NaN is unequal to everything, itself included, so a missing row fails any EXPECT_EQ. The
    // column is read as a double, so a stored int 2 comes back as 2.0f.
    const float v = sqlite3_step(st) == SQLITE_ROW
                        ? static_cast<float>(sqlite3_column_double(st, 0))
                        : std::nanf("");
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// A reader or writer holding the file while the game saves must not end saving: the save
// waits a little, and what still could not be written goes out with the next change or at
// close, so the disk catches up with what the game shows.
TEST(PrefStore, ASaveBlockedByAnotherProgramReachesTheDiskLater) {
    TempDir dir;
    const auto file = dir / "save.db";
    auto store = PrefStore::Open(file);
    store->SetFloat("skorcoin", 100.0f);
    eng::Log::ClearHistory();
    {
        WriteLock lock(file);
        ASSERT_TRUE(lock.held());
        store->SetFloat("skorcoin", 200.0f);  // waits its bounded time, then gives up for now
        EXPECT_EQ(store->GetFloat("skorcoin"), 200.0f);
        EXPECT_FALSE(store->inMemory());
        store->SetFloat("skorcoin", 300.0f);
        // The game already reads 300, while the file still has the last value committed before the
        // lock.
        EXPECT_EQ(OnDisk(file, "skorcoin"), 100.0f);
    }
    EXPECT_EQ(eng::Log::CountErrors(), 1);  // one line for the whole blocked spell
    store->SetInt("hangidil", 2);           // the next change carries the waiting one
    // Only the newest waiting value matters: 300 arrives, and the 200 set before it is never seen
    // on disk.
    EXPECT_EQ(OnDisk(file, "skorcoin"), 300.0f);
    EXPECT_EQ(OnDisk(file, "hangidil"), 2.0f);

    {
        WriteLock lock(file);
        store->SetFloat("skorcoin", 400.0f);
        // A blocked delete has to wait like a blocked write, or the key would be back after a
        // restart.
        store->Delete("hangidil");
    }
    // The lock's block must end before this, since closing is the last chance to write the waiting
    // changes.
    store.reset();  // quitting writes what is still waiting
    auto again = PrefStore::Open(file);
    EXPECT_EQ(again->GetFloat("skorcoin"), 400.0f);
    EXPECT_EQ(again->Find("hangidil"), nullptr);
}

TEST(PrefStore, ALockHeldBrieflyIsWaitedFor) {
    TempDir dir;
    const auto file = dir / "save.db";
    auto store = PrefStore::Open(file);
    // Held by pointer so that the other thread can end the lock early by destroying it.
    auto lock = std::make_unique<WriteLock>(file);
    ASSERT_TRUE(lock->held());
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        lock.reset();
    });
    eng::Log::ClearHistory();
    // Blocks this thread until the other one lets go after about 50 ms, which is within the time a
    // save is willing to wait, so no error is logged.
    store->SetFloat("skorcoin", 7.0f);
    // Joined before the checks, so the lock is gone and the thread no longer uses the locals it
    // captured.
    other.join();
    EXPECT_EQ(eng::Log::CountErrors(), 0);
    EXPECT_EQ(OnDisk(file, "skorcoin"), 7.0f);
}

TEST(PrefStore, AFileThatIsNoStoreIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        std::string content;
    };
    std::string damaged;
    {
        // A real store with its table pages overwritten.
        TempDir d;
        {
            auto s = PrefStore::Open(d / "save.db");
            for (int i = 0; i < 200; ++i)
                s->SetString("key" + std::to_string(i), std::string(50, 'x'));
        }
        // Read after the store has closed, when SQLite has moved the contents of its write-ahead
        // log into the main file.
        std::ifstream in(d / "save.db", std::ios::binary);
        damaged.assign(std::istreambuf_iterator<char>(in), {});
        // Bytes 4196 to 12287 are overwritten, or up to the end of a shorter file. The start, with
        // SQLite's header, stays intact, so the file still passes for a database at first sight
        // and the damage shows only further in.
        for (size_t i = 4096 + 100; i < damaged.size() && i < 4096 * 3; ++i) damaged[i] = '\x5a';
    }
    for (const Case& c : {Case{"text", "these are not the saves you are looking for\n"},
                          Case{"damaged pages", damaged}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The temporary stream closes at the end of this statement, so the content is in the file
        // before the store opens it.
        std::ofstream(dir / "save.db", std::ios::binary) << c.content;
        eng::Log::ClearHistory();

        auto store = PrefStore::Open(dir / "save.db");
        EXPECT_FALSE(store->inMemory());
        EXPECT_EQ(store->size(), 0u);
        store->SetFloat("skorcoin", 5.0f);
        // Opened while the first store is still alive, so the value must be readable without
        // waiting for a close.
        EXPECT_EQ(PrefStore::Open(dir / "save.db")->GetFloat("skorcoin"), 5.0f);

        EXPECT_EQ(eng::Log::CountErrors(), 1);
        EXPECT_TRUE(eng::Log::Contains("moved it to"));
        int aside = 0;
        for (auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            // SQLite's companion files may sit beside the moved file under the same prefix; they
            // are not counted as a second copy.
            if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                ++aside;
                // An equal size shows that the old file was kept whole.
                EXPECT_EQ(std::filesystem::file_size(e.path()), c.content.size());
            }
        }
        EXPECT_EQ(aside, 1);
    }
}

TEST(PrefStore, AnUnwritablePlaceKeepsTheGameRunningInMemory) {
    TempDir dir;
    std::ofstream(dir / "file") << "x";
    eng::Log::ClearHistory();

    // A data directory path that is a regular file: nothing can be created there.
    EXPECT_FALSE(eng::DataDir::Use(dir / "file", false));
    // Use reports failure but still leaves a store that works, so callers can go on without a
    // special case.
    EXPECT_TRUE(eng::Prefs::Store().inMemory());
    eng::Prefs::SetFloat("skorcoin", 40.0f);
    eng::Prefs::SetFloat("skorcoin", 45.0f);
    EXPECT_EQ(eng::Prefs::GetFloat("skorcoin"), 45.0f);
    // One line covers the failed open; the two saves after it add none.
    EXPECT_EQ(eng::Log::CountErrors(), 1);
    EXPECT_TRUE(eng::Log::Contains("in memory"));

    // Below a file, for the store itself.
    eng::Log::ClearHistory();
    auto store = PrefStore::Open(dir / "file" / "save.db");
    EXPECT_TRUE(store->inMemory());
    store->SetInt("x", 1);
    EXPECT_EQ(store->GetInt("x"), 1);
    EXPECT_EQ(eng::Log::CountErrors(), 1);
    eng::Prefs::OpenInMemory();
}

TEST(PrefStore, AReadOnlyDirectoryKeepsTheGameRunningInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes through permissions; covered by the file case";
    TempDir dir;
    std::filesystem::create_directory(dir / "ro");
    // 0500 lets the owner list and enter the directory but create nothing in it.
    chmod((dir / "ro").c_str(), 0500);
    eng::Log::ClearHistory();
    auto store = PrefStore::Open(dir / "ro" / "save.db");
    EXPECT_TRUE(store->inMemory());
    store->SetFloat("skorcoin", 1.0f);
    EXPECT_EQ(store->GetFloat("skorcoin"), 1.0f);
    EXPECT_EQ(eng::Log::CountErrors(), 1);
}

// A save.db link whose target is missing would have SQLite create the store wherever it
// points; the link is kept aside and the store made in the data folder.
TEST(PrefStore, ALinkToNowhereIsNotFollowedOutOfTheDataFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir / "data");
    std::filesystem::create_directory(dir / "elsewhere");
    // The first argument is the target, which is never created, so save.db is a dangling link.
    std::filesystem::create_symlink(dir / "elsewhere" / "save.db", dir / "data" / "save.db");
    eng::Log::ClearHistory();
    {
        auto store = PrefStore::Open(dir / "data" / "save.db");
        EXPECT_FALSE(store->inMemory());
        store->SetFloat("skorcoin", 5.0f);
    }
    // Had the link been followed, SQLite would have made its file here.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "data" / "save.db"));
    EXPECT_EQ(PrefStore::Open(dir / "data" / "save.db")->GetFloat("skorcoin"), 5.0f);
    EXPECT_EQ(eng::Log::CountErrors(), 1);
    int links = 0;
    // symlink_status looks at the link itself; following it would only find the missing target.
    for (auto& e : std::filesystem::directory_iterator(dir / "data"))
        links += std::filesystem::is_symlink(e.symlink_status());
    EXPECT_EQ(links, 1);  // kept aside, as it was
}

// An emptied store cannot be told from a fresh install by its own bytes; the log of earlier
// runs beside it can.
TEST(DataDir, AStoreEmptiedAfterEarlierRunsIsLogged) {
    struct Case {
        const char* what;
        bool earlierLog;
        int errors;
    };
    for (const Case& c : {Case{"log of earlier runs", true, 1}, Case{"no log", false, 0}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Leaves a file of zero bytes, which SQLite opens as a valid empty database.
        std::ofstream(dir / "save.db").flush();
        if (c.earlierLog) std::ofstream(dir / "log.txt") << "info: quit requested\n";
        eng::Log::ClearHistory();
        // Succeeds in both cases: the emptied store is still used, and only the log tells them
        // apart.
        EXPECT_TRUE(eng::DataDir::Use(dir.path()));
        EXPECT_EQ(eng::Log::CountErrors(), c.errors);
        if (c.errors) {
            EXPECT_TRUE(eng::Log::Contains("earlier runs"));
        }
        // Detaches the log, then the prefs, from the folder before dir goes out of scope.
        eng::Log::SetFile({});
        eng::Prefs::OpenInMemory();
    }
}

TEST(DataDir, ResolvesFromTheOptionThenXdgThenHome) {
    const std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/oyuncu", 1);
    setenv("XDG_DATA_HOME", "/xdg", 1);
    // A given directory is used as it is; the application name is added only to the XDG and home
    // paths.
    EXPECT_EQ(eng::DataDir::Resolve("/given", "karanlik"), "/given");
    EXPECT_EQ(eng::DataDir::Resolve("", "karanlik"), "/xdg/karanlik");
    // A relative XDG_DATA_HOME is ignored as if it were unset, so the result falls back to the
    // path under HOME.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(eng::DataDir::Resolve("", "karanlik"), "/home/oyuncu/.local/share/karanlik");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(eng::DataDir::Resolve("", "karanlik"), "/home/oyuncu/.local/share/karanlik");
    oldXdg.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    oldHome.empty() ? unsetenv("HOME") : setenv("HOME", oldHome.c_str(), 1);
}

TEST(DataDir, UseCreatesAPrivateDirectoryWithTheStoreAndTheLog) {
    TempDir dir;
    // None of the three levels exists yet, so Use has to create the parents as well.
    const auto data = dir / "a" / "b" / "karanlik";
    ASSERT_TRUE(eng::DataDir::Use(data));
    struct stat st {};
    ASSERT_EQ(stat(data.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type; only the owner may enter.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    eng::Prefs::SetInt("ilkgiriss", 10);
    eng::Log::Info("hello from the test");
    EXPECT_TRUE(std::filesystem::exists(data / "save.db"));
    // Read while the log is still in use, so a line must reach the file without waiting for a
    // close.
    std::ifstream log(data / "log.txt");
    std::string all((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(all.find("hello from the test"), std::string::npos);

    eng::Prefs::Reopen();
    EXPECT_EQ(eng::Prefs::GetInt("ilkgiriss"), 10);
    eng::Prefs::ResetAll();
    // Reopening after the reset shows that the file was emptied too, not just the values in
    // memory.
    eng::Prefs::Reopen();
    EXPECT_TRUE(eng::Prefs::Entries().empty());

    eng::Log::SetFile({});
    eng::Prefs::OpenInMemory();
}

}  // namespace
