/*
 * Drives the karanlik binary's prefs command from outside and checks its exit codes and printed
 * text against the store it leaves behind. Each test works in a TempDir of its own and passes the
 * store's folder with --data-dir, so what one call saved reaches the next through save.db, and the
 * order of calls within a test matters. Some tests also open that file directly, through PrefStore
 * or SQLite, to compare the tool's view with another reader's or to hold a lock against it. The
 * later tests check the tool against the game's save key declarations: which keys it lists, which
 * values it accepts and how it words a refusal.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/pref_store.h"
#include "engine/platform/saved.h"
#include "game/game.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {

/// Runs the karanlik binary with `args` (single-quoted here, only test-made strings).
test_support::BinaryRun Karanlik(const std::string& args) {
    // Stderr is dropped so that out can be compared with exact stdout text. Tests that check a
    // refusal's wording call RunKaranlik themselves with 2>&1.
    return test_support::RunKaranlik(args + " 2>/dev/null");
}

TEST(PrefsTool, SetsGetsListsDeletesAndResetsTheGamesStore) {
    TempDir dir;
    // The data folder does not exist yet: the first set has to create it along with the store. The
    // trailing space lets a command be appended directly.
    const std::string d = "--data-dir '" + (dir / "data").string() + "' ";
    EXPECT_EQ(Karanlik(d + "prefs set skorcoin float 1250").code, 0);
    EXPECT_EQ(Karanlik(d + "prefs set 'puanımkalt' int 5").code, 0);
    EXPECT_EQ(Karanlik(d + "prefs set LastClaimTime string '12/23/2026 9:35:58 PM'").code, 0);

    // Rows come out in key order, not in the order they were set: L sorts before p, and p before
    // s. A string is quoted here, while get prints it bare.
    EXPECT_EQ(Karanlik(d + "prefs list").out,
              "LastClaimTime\tstring\t\"12/23/2026 9:35:58 PM\"\n"
              "puanımkalt\tint\t5\n"
              "skorcoin\tfloat\t1250\n");
    EXPECT_EQ(Karanlik(d + "prefs get skorcoin").out, "1250\n");
    EXPECT_EQ(Karanlik(d + "prefs get LastClaimTime").out, "12/23/2026 9:35:58 PM\n");
    EXPECT_EQ(Karanlik(d + "prefs get puanimkalt").code, 1);  // plain i: another key

    // What the tool wrote is what the game reads.
    {
        // The block closes this store before the tool changes the file again.
        auto store = eng::PrefStore::Open(dir / "data" / "save.db");
        EXPECT_EQ(store->GetFloat("skorcoin"), 1250.0f);
        EXPECT_EQ(store->GetInt("puanımkalt"), 5);
    }

    EXPECT_EQ(Karanlik(d + "prefs delete skorcoin").code, 0);
    // Deleting a key that is already gone is reported as a failure, so a script can tell it from a
    // real delete.
    EXPECT_EQ(Karanlik(d + "prefs delete skorcoin").code, 1);
    // Three keys were set and skorcoin was deleted, which leaves two; the failed get of the plain
    // i spelling must not have added one.
    EXPECT_EQ(Karanlik(d + "prefs reset").out, "removed 2 keys\n");
    EXPECT_EQ(Karanlik(d + "prefs list").out, "");
}

// Reading tools take no write lock: they work while the game or another tool writes, and so
// can never make one of the game's saves fail.
TEST(PrefsTool, GetAndListReadWhileAnotherProgramHoldsTheWriteLock) {
    TempDir dir;
    const std::string d = "--data-dir '" + (dir / "data").string() + "' ";
    // The tool runs first because it creates the file and the prefs table that the connection
    // below locks and updates.
    ASSERT_EQ(Karanlik(d + "prefs set skorcoin float 1250").code, 0);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "data" / "save.db").c_str(), &db);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. Without the lock the reads below would prove nothing, hence the ASSERT.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto get = Karanlik(d + "prefs get skorcoin");
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "1250\n");
    EXPECT_EQ(Karanlik(d + "prefs list").out, "skorcoin\tfloat\t1250\n");
    // ...and while they read, the lock holder still writes.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 1300", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The new value becomes visible to other connections only with this commit, so the get after
    // it must print 1300 where the earlier one printed 1250.
    EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(Karanlik(d + "prefs get skorcoin").out, "1300\n");
}

TEST(PrefsTool, ReadingCreatesNothing) {
    TempDir dir;
    const std::string d = "--data-dir '" + (dir / "data").string() + "' ";
    EXPECT_EQ(Karanlik(d + "prefs list").out, "");
    // A store that does not exist reads like an empty one: list succeeds in printing nothing, and
    // get fails as it does for a missing key.
    EXPECT_EQ(Karanlik(d + "prefs get skorcoin").code, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "save.db"));
}

TEST(PrefsTool, RefusesBadValuesAndTypes) {
    TempDir dir;
    const std::string d = "--data-dir '" + (dir / "data").string() + "' ";
    // The key a is not one the game declares, so these values fail on their own form and not on a
    // key's range: 2.5 is not whole, 99999999999 is above the 32-bit limit of 2147483647, and inf
    // is not finite. The rest name an unknown type or command, or stop short of a full one.
    for (const char* bad :
         {"prefs set a int 2.5", "prefs set a int 99999999999", "prefs set a float abc",
          "prefs set a float inf", "prefs set a double 1", "prefs set a", "prefs get",
          "prefs frobnicate", "prefs"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(Karanlik(d + bad).code, 0);
    }
    // One look after the loop is enough, since a value stored by any of the cases would still be
    // listed.
    EXPECT_EQ(Karanlik(d + "prefs list").out, "");
}

TEST(PrefsTool, FailsClearlyWhenTheStoreCannotBeUsed) {
    TempDir dir;
    // A regular file stands where the data folder should be, so no save.db can be created beneath
    // it.
    FILE* f = fopen((dir / "file").c_str(), "w");
    fclose(f);
    EXPECT_EQ(Karanlik("--data-dir '" + (dir / "file").string() + "' prefs set a int 1").code, 1);
}

// The game's declarations know the whole save format: every key, set or not, and a stored
// key the game does not know is shown as such.
TEST(PrefsTool, ListAllShowsEveryKeyTheGameKnows) {
    TempDir dir;
    const std::string d = "--data-dir '" + (dir / "data").string() + "' ";
    EXPECT_EQ(Karanlik(d + "prefs set skorcoin float 250").code, 0);
    EXPECT_EQ(Karanlik(d + "prefs set stray int 3").code, 0);
    const auto r = Karanlik(d + "prefs list --all");
    EXPECT_EQ(r.code, 0);
    std::vector<std::string> lines;
    // Each row ends in a newline, so the last step puts at on the size and ends the loop without
    // an empty extra row. For "a\nb\n" the newlines are at 1 and 3, and at goes 0, 2, 4.
    for (size_t at = 0; at < r.out.size();) {
        const size_t end = r.out.find('\n', at);
        lines.push_back(r.out.substr(at, end - at));
        at = end + 1;
    }
    // A key added to or removed from the game's declarations has to be changed here too, or the
    // count below fails. The order of this list is not checked; ListAllIsTheDeclarations does
    // that.
    const std::vector<std::string> keys = {"skorcoin",
                                           "ilk",
                                           "h1",
                                           "h2",
                                           "h3",
                                           "h4",
                                           "slenderman2satinalim",
                                           "slenderman3satinalim",
                                           "slenderman4satinalim",
                                           "slenderman5satinalim",
                                           "slenderman_secili",
                                           "puanımkalt",
                                           "soundkayit",
                                           "musickayit",
                                           "ilkgiris",
                                           "ilkgiriss",
                                           "hangidil",
                                           "whichgift",
                                           "LastClaimTime",
                                           "facebook",
                                           "youtube",
                                           "googleplay",
                                           "discord",
                                           "rate",
                                           "launchCountt",
                                           "saniyess",
                                           "dakikass",
                                           "saniyess2",
                                           "dakikass2",
                                           "look_sensitivity",
                                           "invert_y",
                                           "field_of_view",
                                           "brightness",
                                           "fullscreen",
                                           "vsync_off",
                                           "window_width",
                                           "window_height",
                                           "captions"};
    // The one extra row is stray, which is stored but not declared.
    EXPECT_EQ(lines.size(), keys.size() + 1);
    for (const auto& key : keys) {
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            // The tab ends the key, so ilkgiris is not satisfied by the row of ilkgiriss.
            // Searching backwards from position 0 can match only at the start of the line.
            return l.rfind(key + "\t", 0) == 0;
        });
        EXPECT_TRUE(found) << key;
    }
    EXPECT_NE(r.out.find("skorcoin\tfloat\tdefault 0\tset 250\tcoinSistem.coin\tThe wallet"),
              std::string::npos);
    EXPECT_NE(r.out.find("puanımkalt\tint\tdefault 0\tnot set\tkalte.kalt\t"), std::string::npos);
    // The quotes make an empty string default visible.
    EXPECT_NE(r.out.find("LastClaimTime\tstring\tdefault \"\"\tnot set\t"), std::string::npos);
    // An undeclared key has no default and no mirror, but its tabs stay so that the columns still
    // line up.
    EXPECT_NE(r.out.find("stray\tint\t\tset 3\t\tnot a key of the game"), std::string::npos);
}

// A key the game knows takes its own type and documented values only; a key it does not know
// takes anything; --force lets a tester store what the game would never write.
TEST(PrefsTool, SetRefusesWhatAKnownKeyDoesNotAllowUnlessForced) {
    TempDir dir;
    const std::string d = "--data-dir '" + (dir / "data").string() + "' ";
    struct Case {
        const char* set;
        int code;
        const char* stored;  // what `get` prints afterwards; nullptr: no key
    };
    // The look_sensitivity cases walk its range of 0.25 to 4: 0.1 and 99 fall outside, 4 is the
    // limit and allowed, and 0 is accepted although it lies below the range. The last cases show
    // that --force works both before and after the key.
    for (const Case& c : {
             Case{"skorcoin int 5", 1, nullptr},  // read back as 0 coins
             Case{"skorcoin float 2.5", 1, nullptr},
             Case{"skorcoin float -10", 1, nullptr},
             Case{"skorcoin float 1250", 0, "1250"},
             Case{"look_sensitivity float 99", 1, nullptr},
             Case{"look_sensitivity float 0.1", 1, nullptr},
             Case{"look_sensitivity float 4", 0, "4"},
             Case{"look_sensitivity float 0", 0, "0"},  // the default: the game's own choice
             Case{"invert_y int 2", 1, nullptr},
             Case{"invert_y float 1", 1, nullptr},
             Case{"invert_y int 1", 0, "1"},
             Case{"puanımkalt int 6", 1, nullptr},
             Case{"LastClaimTime int 3", 1, nullptr},
             Case{"LastClaimTime string 'any text'", 0, "any text"},
             Case{"stray int -4", 0, "-4"},  // not a key of the game
             Case{"--force skorcoin int 5", 0, "5"},
             Case{"--force look_sensitivity float 99", 0, "99"},
             Case{"look_sensitivity --force float 99", 0, "99"},
         }) {
        SCOPED_TRACE(c.set);
        // Clearing the store keeps an earlier case's value from passing as this one's. In the
        // first round there is no store yet, and reset must succeed then as well.
        ASSERT_EQ(Karanlik(d + "prefs reset").code, 0);
        // Eight characters are "--force " with its space, so "--force skorcoin int 5" becomes
        // "skorcoin int 5", and the get below cuts it at the first space to skorcoin. When --force
        // comes second, the key is already the first word.
        const std::string key = c.set[0] == '-' ? std::string(c.set).substr(8) : c.set;
        const auto r = test_support::RunKaranlik(d + "prefs set " + c.set + " 2>&1");
        EXPECT_EQ(r.code, c.code) << r.out;
        const auto got = Karanlik(d + "prefs get " + key.substr(0, key.find(' ')));
        if (c.stored) {
            EXPECT_EQ(got.out, std::string(c.stored) + "\n");
        } else {
            EXPECT_EQ(got.code, 1) << "a refused value stores nothing";
            // The refusal says what the key takes, and how to store it anyway.
            EXPECT_NE(r.out.find("holds "), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("--force"), std::string::npos) << r.out;
        }
    }
    // The loop looked only for fragments of the refusal; here the whole line is fixed, for a value
    // out of range and then for a wrong type.
    const auto r = test_support::RunKaranlik(d + "prefs set look_sensitivity float 99 2>&1");
    EXPECT_EQ(r.out,
              "karanlik prefs: \"look_sensitivity\" holds a float (0.25 to 4, or 0); 99 is not "
              "allowed; --force stores it anyway\n");
    // The 5 would be a valid balance, so the message has to name the type and not the value.
    EXPECT_EQ(test_support::RunKaranlik(d + "prefs set skorcoin int 5 2>&1").out,
              "karanlik prefs: \"skorcoin\" holds a float (0 or more, whole numbers), not an int; "
              "--force stores it anyway\n");
}

// `list --all` is the registry: every declared key, in declaration order, with what its one
// declaration says of it.
TEST(PrefsTool, ListAllIsTheDeclarations) {
    // Registration comes before the key list is read. It happens in the test's own process, while
    // the tool builds its list in another, and the two must agree.
    game::RegisterComponents();
    const auto& keys = eng::SaveKeys::All();
    ASSERT_FALSE(keys.empty());
    TempDir dir;
    // Nothing has been saved in this folder, so every row must say "not set".
    const auto r = Karanlik("--data-dir '" + (dir / "data").string() + "' prefs list --all");
    ASSERT_EQ(r.code, 0);
    std::string expected;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_FALSE(k.holder.empty());
        // The mirror is the holder's name, a dot and the static's name: coinSistem.coin needs the
        // holder coinSistem.
        EXPECT_EQ(k.mirror.rfind(k.holder + ".", 0), 0u);
        EXPECT_FALSE(k.meaning.empty());
        expected += k.key + "\t" + eng::PrefTypeName(k.type) + "\tdefault " + k.DefaultText() +
                    "\tnot set\t" + k.mirror + "\t" + k.meaning + "\t" + k.RangeText() + "\n";
    }
    // Comparing the whole text also catches a missing, extra or reordered row. Both sides are
    // built from the same declarations, though, so a wrong text there would match itself; the
    // literal rows below guard against that.
    EXPECT_EQ(r.out, expected);
    // A few rows as written beside their statics.
    for (const char* row :
         {"skorcoin\tfloat\tdefault 0\tnot set\tcoinSistem.coin\tThe wallet: the coin balance."
          "\t0 or more, whole numbers\n",
          "look_sensitivity\tfloat\tdefault 0\tnot set\tPlayerSettings.lookSensitivity\t",
          "\t0.25 to 4, or 0\n", "puanımkalt\tint\tdefault 0\tnot set\tkalte.kalt\t",
          "h4\tfloat\tdefault 0\tnot set\tharitaalma.h4\tMap 4 (level 5, \"newForest\")"})
        EXPECT_NE(r.out.find(row), std::string::npos) << row;
}

}  // namespace
