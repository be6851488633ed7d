// What `prefs` says about the store is what the file holds: a write refused by another
// program's lock fails the tool and is not made later, a lock that passes in time is waited
// for, and a store in a folder the player may not write can still be looked at.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/platform/pref_store.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {

using eng::PrefStore;

/// Another program's connection holding the store's write lock until released.
class OutsideLock {
public:
    explicit OutsideLock(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OutsideLock() { Release(); }
    bool held() const { return held_; }
    void Release() {
        if (db_) sqlite3_close_v2(db_);  // closing with the transaction open rolls it back
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// The binary's stdout and stderr together, and its exit status.
test_support::BinaryRun KaranlikTool(const std::string& args) {
    return test_support::RunKaranlik(args + " 2>&1");
}

TEST(PrefsToolStore, AWriteAnotherProgramKeepsLockedFailsAndIsNotMadeLater) {
    TempDir dir;
    const auto data = dir / "data";
    const std::string d = "--data-dir '" + data.string() + "' ";
    ASSERT_EQ(KaranlikTool(d + "prefs set skorcoin float 100").code, 0);
    {
        OutsideLock lock(data / "save.db");
        ASSERT_TRUE(lock.held());
        const auto r = KaranlikTool(d + "prefs set skorcoin float 999");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find("another program"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("nothing was changed"), std::string::npos) << r.out;
    }
    EXPECT_EQ(PrefStore::Open(data / "save.db")->GetFloat("skorcoin"), 100.0f);
}

TEST(PrefsToolStore, ALockReleasedWhileTheToolWaitsIsASave) {
    TempDir dir;
    const auto data = dir / "data";
    const std::string d = "--data-dir '" + data.string() + "' ";
    ASSERT_EQ(KaranlikTool(d + "prefs set skorcoin float 100").code, 0);
    OutsideLock lock(data / "save.db");
    ASSERT_TRUE(lock.held());
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        lock.Release();
    });
    const auto r = KaranlikTool(d + "prefs set skorcoin float 250");
    other.join();
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(PrefStore::Open(data / "save.db")->GetFloat("skorcoin"), 250.0f);
}

// As a player who is not root meets it: the game reads such a store, and so do get and list.
TEST(PrefsToolStore, AStoreInAReadOnlyFolderCanBeLookedAt) {
    TempDir dir;
    const auto data = dir / "data";
    const std::string d = "--data-dir '" + data.string() + "' ";
    ASSERT_EQ(KaranlikTool(d + "prefs set skorcoin float 1250").code, 0);
    std::string as;
    if (geteuid() == 0) {
        // root writes through permissions: look as the system's unprivileged user.
        if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop root";
        chmod(dir.path().c_str(), 0755);
        if (chown(data.c_str(), 65534, 65534) != 0 ||
            chown((data / "save.db").c_str(), 65534, 65534) != 0)
            GTEST_SKIP() << "cannot hand the folder to user 65534 (nobody)";
        as = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    // No -wal or -shm is left by the tool that wrote it; none can be made now.
    chmod(data.c_str(), 0500);
    const auto run = [&](const std::string& args) {
        const std::string command = as + "'" + KARANLIK_BINARY + "' " + d + args + " 2>&1";
        return test_support::RunCommand(command);
    };
    const auto get = run("prefs get skorcoin");
    const auto list = run("prefs list");
    chmod(data.c_str(), 0700);
    if (get.out.find("setpriv:") != std::string::npos) GTEST_SKIP() << get.out;
    EXPECT_EQ(get.code, 0) << get.out;
    EXPECT_EQ(get.out, "1250\n");
    EXPECT_EQ(list.code, 0) << list.out;
    EXPECT_EQ(list.out, "skorcoin\tfloat\t1250\n");
}

}  // namespace
