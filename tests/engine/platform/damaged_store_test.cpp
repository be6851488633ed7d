// Stores damaged while or between runs: the game goes on, logs it, and loses nothing it could
// still read.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/pref_store.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using eng::PrefStore;

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string check = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        check = sqlite3_step(st) == SQLITE_ROW
                    ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                    : sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return check;
}

// Runs `body` in a child process, which ends without closing anything, as a crash would; its
// exit status is the child's answer.
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The journal (-wal, and with it -shm) deleted while the game plays: saves go on, and a crash
// after it loses neither what was saved before nor after.
TEST(DamagedStore, AJournalRemovedMidRunLosesNothing) {
    for (const bool shmToo : {false, true}) {
        SCOPED_TRACE(shmToo ? "-wal and -shm removed" : "-wal removed");
        TempDir dir;
        const auto file = dir / "save.db";
        const int answer = InChild([&] {
            eng::Log::ClearHistory();
            auto store = PrefStore::Open(file);
            for (int i = 1; i <= 300; ++i) store->SetFloat("skorcoin", static_cast<float>(i));
            std::filesystem::remove(file.string() + "-wal");
            if (shmToo) std::filesystem::remove(file.string() + "-shm");
            for (int i = 301; i <= 600; ++i) store->SetFloat("skorcoin", static_cast<float>(i));
            if (store->inMemory() || store->unsaved() || eng::Log::CountErrors()) return 1;
            return std::filesystem::exists(file.string() + "-wal") ? 0 : 2;
        });
        EXPECT_EQ(answer, 0) << "1: saving stopped, 2: no journal of its own again";
        EXPECT_EQ(IntegrityCheck(file), "ok");
        EXPECT_EQ(PrefStore::Open(file)->GetFloat("skorcoin"), 600.0f);
    }
}

// The journal removed while the game is between saves, and the game killed before it saves
// again: the journal's second name keeps its saves, and the next start puts it back.
TEST(DamagedStore, AJournalRemovedJustBeforeAKillIsPutBackAtTheNextStart) {
    for (const bool shmToo : {false, true}) {
        SCOPED_TRACE(shmToo ? "-wal and -shm removed" : "-wal removed");
        TempDir dir;
        const auto file = dir / "save.db";
        InChild([&] {
            auto store = PrefStore::Open(file);
            for (int i = 1; i <= 300; ++i) store->SetFloat("skorcoin", static_cast<float>(i));
            std::filesystem::remove(file.string() + "-wal");
            if (shmToo) std::filesystem::remove(file.string() + "-shm");
            kill(getpid(), SIGKILL);
            return 0;
        });
        eng::Log::ClearHistory();
        std::string error;
        auto looked = PrefStore::Read(file, error);  // the prefs tool's look puts it back too
        ASSERT_TRUE(looked) << error;
        EXPECT_EQ(looked->GetFloat("skorcoin"), 300.0f);
        EXPECT_EQ(PrefStore::Open(file)->GetFloat("skorcoin"), 300.0f);
        EXPECT_TRUE(eng::Log::Contains("put it back"));
        EXPECT_EQ(IntegrityCheck(file), "ok");
    }
}

// Another program opening and closing the same store (the prefs tool) takes the journal's
// second name with it: the game names it again at its next save and goes on saving to disk.
TEST(DamagedStore, AnotherProgramClosingTheStoreLeavesTheGameSavingWithItsJournalKept) {
    TempDir dir;
    const auto file = dir / "save.db";
    auto game = PrefStore::Open(file);
    eng::Log::ClearHistory();
    for (int i = 1; i <= 50; ++i) {
        PrefStore::Open(file)->SetInt("hangidil", i);
        game->SetFloat("skorcoin", static_cast<float>(i));
        ASSERT_FALSE(game->inMemory());
        ASSERT_EQ(game->unsaved(), 0u);
        ASSERT_TRUE(std::filesystem::exists(file.string() + "-wal.kept"));
    }
    EXPECT_EQ(eng::Log::CountErrors(), 0);
    EXPECT_FALSE(eng::Log::Contains("journal was removed"));
    game.reset();
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal.kept"));
    auto again = PrefStore::Open(file);
    EXPECT_EQ(again->GetFloat("skorcoin"), 50.0f);
    EXPECT_EQ(again->GetInt("hangidil"), 50);
}

// The journal (and at times -shm) removed by another thread again and again while the game
// saves, at any moment of a commit, and the game killed at any moment, while the removals go
// on or after them: every balance it was told was saved is in the store. Runs:
// KARANLIK_JOURNAL_RUNS (20 unless set).
TEST(DamagedStore, AJournalRemovedDuringCommitsThenAKillLosesNoAcknowledgedCoin) {
    const char* runsText = std::getenv("KARANLIK_JOURNAL_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 20;
    std::mt19937 random(20270105);
    int lost = 0, coinsLost = 0, removals = 0;
    for (int run = 0; run < runs; ++run) {
        TempDir dir;
        const auto file = dir / "save.db";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const unsigned seed = random();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = PrefStore::Open(file);
            std::atomic<int> removed{0};
            std::atomic<bool> done{false};
            std::thread remover([&] {
                std::mt19937 r(seed);
                for (int i = 0; i < 12; ++i) {
                    std::this_thread::sleep_for(std::chrono::microseconds(r() % 4000));
                    if (::unlink((file.string() + "-wal").c_str()) == 0) ++removed;
                    if (r() % 3 == 0) ::unlink((file.string() + "-shm").c_str());
                }
                done = true;
            });
            remover.detach();
            for (int coins = 1;; ++coins) {
                const bool after = done;  // every removal came before this save began
                store->SetFloat("skorcoin", static_cast<float>(coins));
                if (store->inMemory() || store->unsaved()) _exit(3);
                // Acknowledged: the save returned.
                const int said[3] = {coins, removed.load(), after ? 1 : 0};
                if (write(fds[1], said, sizeof said) != sizeof said) _exit(4);
            }
        }
        close(fds[1]);
        int acknowledged = 0, said[3];
        // From the first save on, the kill comes in the middle of the removals or after them.
        if (read(fds[0], said, sizeof said) == sizeof said) acknowledged = said[0];
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], said, sizeof said) == sizeof said) acknowledged = said[0];
        removals += said[1];
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ASSERT_EQ(IntegrityCheck(file), "ok");
        const float stored = PrefStore::Open(file)->GetFloat("skorcoin");
        if (stored < static_cast<float>(acknowledged)) {
            ++lost;
            coinsLost += acknowledged - static_cast<int>(stored);
        }
    }
    EXPECT_EQ(lost, 0) << coinsLost << " acknowledged coins lost in " << runs << " runs";
    EXPECT_GT(removals, runs) << "the journal was hardly removed during the saves";
    std::printf("journal removed during commits: %d runs, %d removals, %d lost, %d coins lost\n",
                runs, removals, lost, coinsLost);
}

// A store the game may not write, as a player who is not root meets it: the game plays on in
// memory with the progress it could read.
TEST(DamagedStore, AReadOnlyFolderAsAPlayerKeepsTheProgressItHolds) {
    TempDir dir;
    const auto data = dir / "data";
    std::filesystem::create_directory(data);
    PrefStore::Open(data / "save.db")->SetFloat("skorcoin", 1250.0f);
    uid_t player = geteuid();
    gid_t group = getegid();
    if (player == 0) {
        // root writes through permissions: run as the system's unprivileged user.
        player = 65534;
        group = 65534;
        chmod(dir.path().c_str(), 0755);
        if (chown(data.c_str(), player, group) != 0 ||
            chown((data / "save.db").c_str(), player, group) != 0)
            GTEST_SKIP() << "cannot hand the folder to user 65534 (nobody)";
    }
    chmod(data.c_str(), 0500);
    const int answer = InChild([&] {
        if (getuid() != player &&
            (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(player) != 0))
            return 3;
        if (::access(data.c_str(), W_OK) == 0) return 4;
        eng::Log::ClearHistory();
        auto store = PrefStore::Open(data / "save.db");
        if (!store->inMemory() || eng::Log::CountErrors() != 1) return 1;
        if (store->GetFloat("skorcoin") != 1250.0f) return 2;
        store->SetFloat("skorcoin", 1300.0f);
        return store->GetFloat("skorcoin") == 1300.0f ? 0 : 2;
    });
    if (answer == 3) GTEST_SKIP() << "cannot become user 65534 (nobody) here";
    EXPECT_EQ(answer, 0) << "1: not one logged line in memory, 2: the saved coins are not read, "
                            "4: the folder is writable to the player";
    chmod(data.c_str(), 0700);
    EXPECT_EQ(PrefStore::Open(data / "save.db")->GetFloat("skorcoin"), 1250.0f);
}

// Damage found at start: each starts a store that saves, logs one line and keeps what was
// there for a look (moved aside, or left in place when it is no file).
TEST(DamagedStore, DamageFoundAtStartIsLoggedOnceAndKept) {
    std::string real;
    {
        TempDir d;
        {
            auto s = PrefStore::Open(d / "save.db");
            for (int i = 0; i < 300; ++i)
                s->SetString("key" + std::to_string(i), std::string(60, 'k'));
        }
        std::ifstream in(d / "save.db", std::ios::binary);
        real.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::mt19937 random(24);
    std::string noise(20000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        bool onDisk;  // a fresh store on disk, rather than memory only
    };
    const Case cases[] = {
        {"truncated",
         [&](auto& f) { std::ofstream(f, std::ios::binary) << real.substr(0, real.size() / 3); },
         true},
        {"truncated header",
         [&](auto& f) { std::ofstream(f, std::ios::binary) << real.substr(0, 50); }, true},
        {"random bytes", [&](auto& f) { std::ofstream(f, std::ios::binary) << noise; }, true},
        {"a store's header over random bytes",
         [&](auto& f) { std::ofstream(f, std::ios::binary) << real.substr(0, 100) + noise; }, true},
        {"a directory", [](auto& f) { std::filesystem::create_directory(f); }, false},
        {"a FIFO", [](auto& f) { mkfifo(f.c_str(), 0600); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "save.db";
        c.make(file);
        eng::Log::ClearHistory();
        {
            auto store = PrefStore::Open(file);
            EXPECT_EQ(store->inMemory(), !c.onDisk);
            store->SetFloat("skorcoin", 5.0f);
            EXPECT_EQ(store->GetFloat("skorcoin"), 5.0f);
        }
        EXPECT_EQ(eng::Log::CountErrors(), 1);
        if (c.onDisk) {
            EXPECT_EQ(PrefStore::Open(file)->GetFloat("skorcoin"), 5.0f);
        }
        int kept = 0;
        for (auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            kept += name == "save.db" ? !c.onDisk
                                      : name.find("-wal") == std::string::npos &&
                                            name.find("-shm") == std::string::npos;
        }
        EXPECT_EQ(kept, 1);
    }
}

}  // namespace
