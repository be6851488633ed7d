#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <string>

#include "tests/engine/platform/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stored {
    bool ok = false;      // opened, and SQLite's integrity check passed
    std::string problem;  // what failed, when not ok
    double coins = 0;     // the stored balance; none stored reads as 0, as in the game
};

Stored ReadStore(const std::filesystem::path& file) {
    Stored s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return s;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string check = "no answer";
    if (sqlite3_step(st) == SQLITE_ROW)
        check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (check != "ok") {
        s.problem = "integrity check: " + check;
    } else {
        s.ok = true;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'skorcoin'", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            s.coins = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return s;
}

// Starts the game headless on `script` with `data` as its data folder; its stdout is `*out`.
pid_t StartGame(const std::filesystem::path& data, const std::filesystem::path& script, int* out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(fds[0]);
        close(fds[1]);
        execl(KARANLIK_BINARY, KARANLIK_BINARY, "--data-dir", data.c_str(), "run", script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    *out = fds[0];
    return pid;
}

// The game raises the wallet again and again, saying after each save that it saved; it is
// killed at random moments, from start-up to mid-save. After each kill the store must pass
// SQLite's integrity check and hold at least the last balance the game said it saved.
TEST(KillAtAnyInstant, NoAcknowledgedCoinIsLostAndTheStoreStaysWhole) {
    constexpr int kKills = 200;
    constexpr int kRaises = 1500;
    constexpr auto kBudget = std::chrono::seconds(55);
    TempDir dir;
    const auto data = dir / "data";
    const auto script = dir / "raise.play";
    std::mt19937 random(20261223);
    // From the start, through opening the store, to deep in the raises. How long the game
    // takes to reach its first save depends on the machine's load, so every other run is
    // killed up to 150 ms after its own first save instead of up to 450 ms after its start:
    // start-up and saving are both hit however slowly the game starts.
    std::uniform_int_distribution<int> delayMs(0, 450);
    std::uniform_int_distribution<int> afterSaveMs(0, 150);

    double acknowledged = 0;  // the highest balance the game said it saved
    double attempted = 0;     // the highest it tried to save
    int runs = 0, kills = 0, lost = 0, corrupt = 0;
    const auto start = Clock::now();
    while (kills < kKills && Clock::now() - start < kBudget) {
        {
            // Each run raises the wallet from where the last acknowledged raise left it.
            std::ofstream s(script);
            for (int i = 1; i <= kRaises; ++i)
                s << "pref set skorcoin float " << acknowledged + i << "\nprint pref skorcoin\n";
        }
        attempted = std::max(attempted, acknowledged + kRaises);
        int out = -1;
        const pid_t pid = StartGame(data, script, &out);
        ASSERT_GT(pid, 0);
        const auto delay = std::chrono::milliseconds(delayMs(random));
        const auto afterSave = std::chrono::milliseconds(afterSaveMs(random));
        // Until its first save, a run timed from it lives at most what is left of the budget.
        bool waitingForSave = runs++ % 2 == 1;
        auto killAt = waitingForSave ? start + kBudget : Clock::now() + delay;
        std::string text;
        char buf[4096];
        bool finished = false;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now())
                    .count();
            if (left <= 0) break;
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) {  // the game finished before its moment came
                finished = true;
                break;
            }
            text.append(buf, static_cast<size_t>(n));
            if (waitingForSave && text.find("pref skorcoin = ") != std::string::npos) {
                waitingForSave = false;
                killAt = Clock::now() + afterSave;
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        for (ssize_t n; (n = read(out, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        close(out);
        kills += !finished;

        // "raise.play:N: pref skorcoin = V": the save of V had returned.
        for (size_t at = 0; (at = text.find("pref skorcoin = ", at)) != std::string::npos;) {
            at += 16;
            acknowledged = std::max(acknowledged, std::strtod(text.c_str() + at, nullptr));
        }
        if (!std::filesystem::exists(data / "save.db")) continue;  // killed before it was made
        const Stored stored = ReadStore(data / "save.db");
        if (!stored.ok) {
            ++corrupt;
            ADD_FAILURE() << "after kill " << kills << ": " << stored.problem;
            break;
        }
        if (stored.coins < acknowledged) {
            ++lost;
            ADD_FAILURE() << "after kill " << kills << ": stored " << stored.coins
                          << ", acknowledged " << acknowledged;
            acknowledged = stored.coins;
        }
        EXPECT_LE(stored.coins, attempted);
        // Acknowledged raises the next run must not go below.
        acknowledged = std::max(acknowledged, stored.coins);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%d kills in %.1f s; %.0f coins acknowledged; %d lost, %d corrupt stores\n", kills,
                seconds, acknowledged, lost, corrupt);
    EXPECT_GE(kills, 30) << "too few kills in the time given to say much";
    EXPECT_GT(acknowledged, 0) << "the game never acknowledged a save";
}

}  // namespace
