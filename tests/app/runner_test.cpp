/*
 * Runs short play scripts on the fixture game and compares what the runner prints and returns with
 * the exact text expected. Failed lines are printed as "file:line: message", and the closing tally
 * counts passed checks and failed lines, so a wrong pass shows up as a wrong count. The exit
 * status is 0 when nothing failed, 1 for failed lines and 2 for a syntax error. Line numbers in
 * the expected text count from the first line of the script, so adding a script line shifts the
 * messages below it. The last tests start the built program instead of calling the runner
 * directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/app/runner_fixture.h"
#include "tests/test_support.h"

using runner_fixture::RunScripts;
using ::testing::HasSubstr;

namespace {

/// Removes this process's scratch directory when the tests are done.
class ScratchCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        // With an error code, a directory that can't be removed doesn't throw and so can't spoil a
        // finished test run.
        std::error_code ec;
        // TestDir("") ends in a separator, and parent_path strips just that, leaving this
        // process's own directory. Everything below it goes: scripts, data and the rest.
        std::filesystem::remove_all(runner_fixture::TestDir("").parent_path(), ec);
    }
};
// The variable exists so that its initializer runs before main and registers the environment.
// GoogleTest takes ownership of the pointer, hence release().
const auto* const kCleanup =
    ::testing::AddGlobalTestEnvironment(std::make_unique<ScratchCleanup>().release());

// Every selector form, each used where one object is needed and where several may be.
TEST(RunnerSelectors, EachFormFindsItsObjects) {
    // Selectors differ in whether they see hidden objects. @tpickup[id=3] finds the hidden Key3,
    // but the count of @tpickup is 2, since only active ones are counted. `expect hidden
    // @name:Key3` must find a hidden object in order to pass.
    const auto r = RunScripts(R"(fresh
expect active /Keys/Key1
expect hidden /Keys/Key3
expect field @tprobe tprobe.label "player"
expect field @tpickup#2 tpickup.id 2
expect count @tpickup 2
expect field @tpickup[id=3] tpickup.id 3
expect position @tholder.door 0 1 10
expect field @tholder.items[1] tpickup.id 2
expect count @tholder.items 2
expect active @tag:karakter
expect count @tag:anahtar 2
expect field @name:Key2 tpickup.id 2
expect hidden @name:Key3
expect position @tpickup#1 1 0 5
)");
    // Only expect lines count as passed: the script has 14 of them, and fresh adds nothing. Other
    // commands show in the tally only when they fail.
    EXPECT_EQ(r.output, "14 passed, 0 failed\n");
    EXPECT_EQ(r.status, 0);
}

// [field=value] takes a text in double quotes, with spaces, brackets and escapes in it.
TEST(RunnerSelectors, AFieldValueMayBeQuoted) {
    // In the each line, $ stays bound to Coins even after set has changed the very text that
    // selected it, so `expect count $ 1` passes. The quoted "3" is a text, so it doesn't match the
    // number 3 in id, although the unquoted id=3 does.
    const auto r = RunScripts(R"(fresh
expect fill @Image[fillMethod="none"] 0.25
expect fill @Image[fillMethod=none] 0.25
set /Canvas/Coins Text.text "% 100"
expect text @Text[text="% 100"] "% 100"
each @Text[text="% 100"]: set $ Text.text "[say \"hi\"]"; expect count $ 1
expect count @Text[text="[say \"hi\"]"] 1
expect count @Text[text="% 100"] 0
show @tpickup[id="3"]
show @Text[text=""]
)");
    EXPECT_EQ(r.output,
              "t.play:9: @tpickup[id=\"3\"]: no tpickup has id = \"3\"\n"
              "t.play:10: @Text[text=\"\"]: no Text has text = \"\"\n"
              "6 passed, 2 failed\n");
}

// The messages show what was searched. The ambiguous @tpickup counts three, hidden Key3 included,
// while @tag and @name look for active objects. Under `expect hidden`, a name is sought among
// hidden objects too, so the message there says "no object" instead of "no active object".
TEST(RunnerSelectors, NothingMatchedFailsTheLineWithAClearMessage) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"show /Nope", "t.play:2: no object at /Nope"},
        {"show @tpickup", "t.play:2: @tpickup is ambiguous: 3 live tpickup (use @tpickup#1 … #3)"},
        {"show @nosuch", "t.play:2: @nosuch: unknown component type nosuch"},
        {"show @tpickup#9", "t.play:2: @tpickup#9: there are only 3 live tpickup"},
        {"show @tpickup[id=7]", "t.play:2: @tpickup[id=7]: no tpickup has id = 7"},
        {"show @tpickup[nope=7]", "t.play:2: @tpickup[nope=7]: tpickup has no field nope"},
        {"show @tholder.empty", "t.play:2: @tholder.empty refers to nothing (empty reference)"},
        {"show @tholder.offset", "t.play:2: @tholder.offset: tholder.offset is not a reference"},
        {"show @tholder.items",
         "t.play:2: @tholder.items refers to 2 objects (use @tholder.items[N])"},
        {"show @tholder.items[5]", "t.play:2: @tholder.items[5]: tholder.items has 2 elements"},
        {"show @tag:nothing", "t.play:2: @tag:nothing matches no active object"},
        {"show @name:Key3", "t.play:2: @name:Key3 matches no active object"},
        {"expect hidden @name:Nobody", "t.play:2: @name:Nobody matches no object"},
    };
    for (const auto& c : cases) {
        const auto r = RunScripts(std::string("fresh\n") + c.line + "\n");
        EXPECT_EQ(r.output, std::string(c.message) + "\n0 passed, 1 failed\n") << c.line;
        EXPECT_EQ(r.status, 1) << c.line;
    }
}

// Without fresh no scene is loaded. A path then fails, but counting a tag gives 0 and passes, and
// the script goes on after a failed line.
TEST(RunnerSelectors, NeedAScene) {
    const auto r = RunScripts("show /Player\nexpect count @tag:anahtar 0\nexpect scene menu\n");
    EXPECT_EQ(r.output,
              "t.play:1: /Player: no scene is loaded\n"
              "t.play:3: expected scene \"menu\", found no scene\n"
              "1 passed, 2 failed\n");
}

// --- commands ----------------------------------------------------------------------

TEST(RunnerCommands, WaitAndFramesRunTheGameClock) {
    // At 60 frames per second, wait 0.9 is 54 frames and the next 6 make 60, or 1.0 s. The panel
    // must still be hidden there and appear with frame 61, so a change in how waits are rounded to
    // frames breaks this test.
    const auto r = RunScripts(R"(fresh
wait 0.9
expect hidden /Panel
expect log "timer started"
frames 6
expect hidden /Panel
frames 1
expect active /Panel
expect log "panel shown"
expect count /Panel 1
)");
    EXPECT_EQ(r.output, "6 passed, 0 failed\n");
}

TEST(RunnerCommands, SetShowHidePlaceGoto) {
    // A reference is set by selector and compared by object, so /Keys/Key2 and @name:Key2 both
    // match the same door field. Bump takes the static from 41 to 42. Hiding /Keys brings the
    // count of active keys to 0 and makes Key1 count as hidden, though Key1 itself was not
    // switched off.
    const auto r = RunScripts(R"(fresh
set @tprobe tprobe.speed 3.5
expect field @tprobe tprobe.speed 3.5
set /Player tprobe.label "hello there"
expect field /Player tprobe.label "hello there"
set @tholder tholder.door @name:Key2
expect field @tholder tholder.door /Keys/Key2
expect field @tholder tholder.door @name:Key2
set @tholder tholder.offset 1 2 3
expect field @tholder tholder.offset 1 2 3
set static tprobe.total 41
call @tprobe tprobe.Bump
expect static tprobe.total 42
show /Keys/Key3
expect count @tag:anahtar 3
hide /Keys
expect count @tag:anahtar 0
expect hidden /Keys/Key1
place /Player 1 2 3
expect position /Player 1 2 3
goto /Player /Door
expect position @tag:karakter 0 1 10
)");
    EXPECT_EQ(r.output, "11 passed, 0 failed\n");
}

TEST(RunnerCommands, SetAndCallErrors) {
    // Each line fails for its own reason, and the script still runs to its end, giving 8 failures.
    // `set @tprobe tpickup.id` names a known type that the player doesn't carry, which is reported
    // differently from an unknown field.
    const auto r = RunScripts(R"(fresh
set @tprobe tprobe.speed "fast"
set @tprobe tprobe.nope 1
set @tprobe tpickup.id 1
set static tprobe.total "x"
set static tprobe.nope 1
call @tprobe tprobe.Dial
call @tprobe tprobe.Hit 3
call @tprobe tprobe.Nope
)");
    EXPECT_EQ(r.output,
              "t.play:2: cannot set tprobe.speed: expected float, found \"fast\"\n"
              "t.play:3: tprobe has no field nope\n"
              "t.play:4: /Player has no tpickup\n"
              "t.play:5: cannot set static tprobe.total: expected int, found \"x\"\n"
              "t.play:6: tprobe has no static nope\n"
              "t.play:7: tprobe.Dial takes a number\n"
              "t.play:8: tprobe.Hit takes no argument\n"
              "t.play:9: tprobe has no handler Nope\n"
              "0 passed, 8 failed\n");
}

TEST(RunnerCommands, CallRunsHandlersAsAButtonWould) {
    // Two selector forms reach the same player, so hits ends at 2. Dial shows that a number after
    // the handler's name arrives as its argument.
    const auto r = RunScripts(R"(fresh
call @tprobe tprobe.Hit
call @tag:karakter tprobe.Hit
call /Player tprobe.Dial 0.25
expect field @tprobe tprobe.hits 2
expect field @tprobe tprobe.last 0.25
)");
    EXPECT_EQ(r.output, "2 passed, 0 failed\n");
}

TEST(RunnerCommands, EachVisitsTheObjectsMatchedWhenTheLineBegan) {
    // The first each visits Key1 and Key2, giving two passes, and Key3 staying at 3 0 5 gives the
    // third. Key3 is active by the second each, which therefore visits three objects: Key2 passes
    // and the other two fail, which makes 4 passed and 2 failed.
    const auto r = RunScripts(R"(fresh
each @tag:anahtar: goto $ /Door; show /Keys/Key3; expect position $ 0 1 10
expect position /Keys/Key3 3 0 5
each @tpickup : expect field $ tpickup.id 2
)");
    // Key3, shown on the way, is not visited; the failures say which object $ was.
    EXPECT_EQ(r.output,
              "t.play:4: expected /Keys/Key1 tpickup.id 2, found 1 (for $ = /Keys/Key1)\n"
              "t.play:4: expected /Keys/Key3 tpickup.id 2, found 3 (for $ = /Keys/Key3)\n"
              "4 passed, 2 failed\n");
}

TEST(RunnerCommands, FreshAndRestartPutStaticsBackAndLoadMenu) {
    // A scene change keeps statics, so total is still 5 in the level; restart sets it back to 0
    // and loads the menu. A failed load leaves the current scene in place. "../etc" is refused for
    // its characters, with a different message from a well-formed name that isn't registered.
    const auto r = RunScripts(R"(fresh
set static tprobe.total 5
scene level
expect scene level
expect active @tag:cikis
expect static tprobe.total 5
restart
expect scene menu
expect static tprobe.total 0
expect timescale 1
scene nowhere
scene ../etc
)");
    EXPECT_EQ(r.output,
              "t.play:11: cannot load scene \"nowhere\": no scene named \"nowhere\"; staying in "
              "\"menu\"\n"
              "t.play:12: scene name \"../etc\" refused: only letters, digits and _ are allowed\n"
              "6 passed, 2 failed\n");
}

TEST(RunnerCommands, PrintShowsWhatItFinds) {
    // print is no check, so the tally stays at 0 passed and 0 failed. Given only a selector it
    // prints the object's state and the fields of its components; given a field or a static it
    // prints one value.
    const auto r = RunScripts(R"(fresh
print @tpickup#1
print /Player tprobe.speed
print static tprobe.meter
)");
    EXPECT_EQ(r.output,
              "t.play:2: /Keys/Key1 active, tag \"anahtar\", at 1 0 5\n"
              "  tpickup\n"
              "    id = 1\n"
              "t.play:3: /Player tprobe.speed = 2\n"
              "t.play:4: static tprobe.meter = 0.5\n"
              "0 passed, 0 failed\n");
}

TEST(RunnerCommands, InputCommandsSayWhatIsMissing) {
    const auto r =
        RunScripts("fresh\nkey Escape down\nkey Nope down\ntap /Keys/Key1\nwalk 0 1 0.5\n");
    EXPECT_EQ(r.output,
              "t.play:3: unknown key \"Nope\"\n"
              "t.play:4: cannot tap /Keys/Key1: it has no active collider\n"
              "t.play:5: no active movement joystick in this scene\n"
              "0 passed, 3 failed\n");
}

TEST(RunnerCommands, KeyTapAndGotoReachTheGame) {
    // A key change is seen by the game only in the next frame, hence frames 1 before each check. A
    // tap has taken effect by the next line. goto only moves the player: triggers is still 0 right
    // after it, and becomes 1 once the game has run for 0.05 s, or three frames.
    const auto r = RunScripts(R"(fresh
key Escape down
frames 1
expect field @tprobe tprobe.escape true
key Escape up
frames 1
expect field @tprobe tprobe.escape false
tap /Player
expect field @tprobe tprobe.taps 1
goto /Player /Door
expect field @tprobe tprobe.triggers 0
wait 0.05
expect field @tprobe tprobe.triggers 1
)");
    EXPECT_EQ(r.output, "5 passed, 0 failed\n");
}

// A key left down, a finger left on the screen: neither outlives its script or a relaunch.
TEST(RunnerCommands, HeldInputEndsWithTheScriptAndAtEachRelaunch) {
    // The second script checks that a key held by the first is up again within the same run. The
    // third holds the key across restart and then across fresh, since they are separate ways to
    // relaunch.
    const auto r = RunScripts(
        {{"a.play", "fresh\nkey Escape down\nframes 1\nexpect field @tprobe tprobe.escape true\n"},
         {"b.play", "fresh\nframes 1\nexpect field @tprobe tprobe.escape false\n"},
         {"c.play", R"(fresh
key Escape down
frames 1
restart
frames 1
expect field @tprobe tprobe.escape false
key Escape down
frames 1
fresh
frames 1
expect field @tprobe tprobe.escape false
)"}});
    EXPECT_EQ(r.output, "4 passed, 0 failed\n");
}

TEST(RunnerCommands, TapNeedsAnActiveObject) {
    // Key3 has no collider either, so this also fixes which reason is reported first: being hidden
    // comes before lacking a collider.
    const auto r = RunScripts("fresh\ntap /Keys/Key3\n");
    EXPECT_EQ(r.output, "t.play:2: cannot tap /Keys/Key3: it is hidden\n0 passed, 1 failed\n");
}

// --- platform services -------------------------------------------------------------

TEST(RunnerPlatform, PrefsFreshAndRestart) {
    // restart keeps stored preferences, while fresh clears them. Types are kept apart: acilis is
    // stored as int 3, and reading it as a float gives 0. A coins value reaches the store only
    // through Save, and 2.5 for an int is an error, not a rounding.
    const auto r = RunScripts(R"(fresh
expect pref skorcoin float 0
pref set skorcoin float 250
pref set dil string "Türkçe"
pref set acilis int 3
expect pref skorcoin float 250
expect pref dil string "Türkçe"
expect pref acilis int 3
expect pref acilis float 0
restart
expect pref skorcoin float 250
set @tservice tservice.coins 75
call @tservice tservice.Save
expect pref skorcoin float 75
fresh
expect pref skorcoin float 0
pref set acilis int 2.5
)");
    EXPECT_EQ(r.output,
              "t.play:17: pref acilis: \"2.5\" is not a 32-bit whole number\n"
              "8 passed, 1 failed\n");
}

TEST(RunnerPlatform, StoreLivesInTheGivenDataDirectory) {
    const auto dir = runner_fixture::TestDir("data");
    // Removes the directory that TestDir has just made, so the first run starts with no store and
    // has to make its own.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(RunScripts({{"a.play", "fresh\npref set skorcoin float 9\n"}}, dir).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / eng::Prefs::kFileName));
    // A later run with the same directory finds what the first one saved.
    EXPECT_EQ(RunScripts({{"b.play", "restart\nexpect pref skorcoin float 9\n"}}, dir).output,
              "1 passed, 0 failed\n");
    std::filesystem::remove_all(dir);
}

TEST(RunnerPlatform, ClockCultureLinksAndQuality) {
    // Waiting 2 s moves the set clock from 21:35:58 to 21:36:00, so the second stamp checks the
    // carry into the minute as well as the Turkish format. An unknown culture and a link that was
    // not opened make the two failures.
    const auto r = RunScripts(R"(fresh
clock 2026-12-23 21:35:58
call @tservice tservice.Stamp
expect field @tservice tservice.stamp "12/23/2026 9:35:58 PM"
wait 2
culture tr-TR
call @tservice tservice.Stamp
expect field @tservice tservice.stamp "23.12.2026 21:36:00"
culture xx-YY
call @tservice tservice.Open
expect opened "https://example.com/page"
expect opened "https://example.com/other"
expect quality 2
)");
    EXPECT_EQ(r.output,
              "t.play:9: unknown culture \"xx-YY\"\n"
              "t.play:12: expected opened \"https://example.com/other\", found "
              "\"https://example.com/page\"\n"
              "4 passed, 2 failed\n");
}

TEST(RunnerPlatform, AdsAnswerAsTheScriptSays) {
    // A load is still pending after 0.4 s and answered by 0.6 s of game time. The reward also
    // closes the ad, with both results checked after one frame, so the later `ad close` has
    // nothing to close and fails. `ads fail 0` makes the next load fail without that delay: one
    // frame is enough.
    const auto r = RunScripts(R"(fresh
call @tservice tservice.LoadAd
wait 0.4
expect field @tservice tservice.adState "loading"
wait 0.2
expect field @tservice tservice.adState "loaded"
expect ad none
call @tservice tservice.ShowAd
expect ad shown
ad reward
frames 1
expect ad none
expect field @tservice tservice.coins 100
expect field @tservice tservice.adState "closed"
ad close
ads fail 0
call @tservice tservice.LoadAd
frames 1
expect field @tservice tservice.adState "failed"
review fail
)");
    EXPECT_EQ(r.output, "t.play:15: no ad is being shown\n8 passed, 1 failed\n");
}

// --- UI and audio ------------------------------------------------------------------

TEST(RunnerUi, ClickTouchSlideAndWidgetChecks) {
    // Play is hit twice, by the click and by the touch at 640 360, the middle of the screen; the
    // touch at 10 10 hits nothing, so hits is 2. Sounds are counted by name, and one that was not
    // played counts as 0. The lines from 17 on are meant to fail, to fix their messages.
    const auto r = RunScripts(R"(fresh
expect text /Canvas/Coins "0"
expect fill /Canvas/Meter 0.25
expect interactable /Canvas/Play true
expect interactable /Canvas/Locked false
click /Canvas/Play
touch 640 360
touch 10 10
expect field @tprobe tprobe.hits 2
slide /Canvas/Volume 0.6
expect field @tprobe tprobe.last 0.6
expect volume /Speaker 0.75
call @tprobe tprobe.Beep
call @tprobe tprobe.Beep
expect played /Speaker beep 2
expect played /Speaker boop 0
expect text /Canvas/Coins "12"
expect fill /Canvas/Meter 1
expect text /Player "x"
hide /Canvas/Play
click /Canvas/Play
slide /Player 1
)");
    EXPECT_EQ(r.output,
              "t.play:17: expected text \"12\" on /Canvas/Coins, found \"0\"\n"
              "t.play:18: expected fill of /Canvas/Meter 1, found 0.25\n"
              "t.play:19: /Player has no Text\n"
              "t.play:21: cannot click /Canvas/Play: it is hidden\n"
              "t.play:22: /Player has no Slider\n"
              "9 passed, 5 failed\n");
}

// A slider a player could not drag is refused, as click refuses a hidden button.
TEST(RunnerUi, SlideRefusesHiddenAndLockedSliders) {
    // last is still -1 after both refused slides, which proves that the listener wasn't called.
    // The slider is made interactable again before the canvas is hidden, so the second refusal can
    // only come from the hidden parent.
    const auto r = RunScripts(R"(fresh
set /Canvas/Volume Slider.interactable false
slide /Canvas/Volume 0.6
set /Canvas/Volume Slider.interactable true
hide /Canvas
slide /Canvas/Volume 0.7
expect field @tprobe tprobe.last -1
show /Canvas
slide /Canvas/Volume 0.8
expect field @tprobe tprobe.last 0.8
)");
    EXPECT_EQ(r.output,
              "t.play:3: cannot slide /Canvas/Volume: it is not interactable\n"
              "t.play:6: cannot slide /Canvas/Volume: it is hidden\n"
              "2 passed, 2 failed\n");
}

// --- checks ------------------------------------------------------------------------

TEST(RunnerChecks, FailuresSayWhatWasExpectedAndFound) {
    // Each check is wrong on purpose. meter is 0.5, which is 0.1 away from 0.4 and so outside ±
    // 0.05. Key1 is active itself but sits under the hidden /Keys, and the message must say so, or
    // a reader would look for the cause on Key1.
    const auto r = RunScripts(R"(fresh
expect scene level
expect active /Panel
expect hidden /Player
expect field @tprobe tprobe.speed 3
expect static tprobe.meter 0.4 ± 0.05
expect count @tag:anahtar 3
expect position /Player 0 0 1
expect log "never said"
expect timescale 0
hide /Keys
expect active /Keys/Key1
)");
    EXPECT_EQ(r.output,
              "t.play:2: expected scene \"level\", found \"menu\"\n"
              "t.play:3: expected /Panel active, found hidden\n"
              "t.play:4: expected /Player hidden, found active\n"
              "t.play:5: expected /Player tprobe.speed 3, found 2\n"
              "t.play:6: expected static tprobe.meter 0.4 ± 0.05, found 0.5\n"
              "t.play:7: expected 3 active for @tag:anahtar, found 2\n"
              "t.play:8: expected position of /Player 0 0 1, found 0 0 0\n"
              "t.play:9: expected a log line containing \"never said\", found none\n"
              "t.play:10: expected timescale 0, found 1\n"
              "t.play:12: expected /Keys/Key1 active, found hidden (a parent is hidden)\n"
              "0 passed, 10 failed\n");
    EXPECT_EQ(r.status, 1);
}

TEST(RunnerChecks, NumbersCompareExactlyUnlessAToleranceFollows) {
    // 0.1 matches although a float can't hold it exactly, while 0.1000001 is far enough away to be
    // a different float. The edge of a tolerance counts as inside: 0.1 passes for 0.15 ± 0.05. The
    // spelling +- means the same as ±, and messages print it as ±.
    const auto r = RunScripts(R"(fresh
set static tprobe.meter 0.1
expect static tprobe.meter 0.1
expect static tprobe.meter 0.1000001
expect static tprobe.meter 0.15 ± 0.05
expect static tprobe.meter 0.2 +- 0.05
place /Player 1.01 2 3
expect position /Player 1 2 3 ± 0.02
)");
    EXPECT_EQ(r.output,
              "t.play:4: expected static tprobe.meter 0.1000001, found 0.1\n"
              "t.play:6: expected static tprobe.meter 0.2 ± 0.05, found 0.1\n"
              "3 passed, 2 failed\n");
}

// --- animators, the view, the platform ----------------------------------------------

TEST(RunnerChecks, AnimatorParametersTriggersAndStates) {
    const auto r = RunScripts(R"(fresh
scene stage
expect animator /Creature IsWalking false
expect state /Creature Idle
expect trigger /Creature die 0
call /Creature tcreature.Walk
call /Creature tcreature.Die
call /Creature tcreature.Die
expect animator /Creature IsWalking true
expect trigger /Creature die 2
expect state /Creature Dead
wait 1.1
expect state /Creature Walk
scene stage
expect trigger /Creature die 0
expect animator /Creature IsWalking true
expect trigger /Creature die 1
expect state /Creature Dead
expect animator /Creature Running true
expect trigger /Creature jump 0
expect state /Eye Idle
)");
    EXPECT_EQ(r.output,
              "t.play:16: expected /Creature animator IsWalking true, found false\n"
              "t.play:17: expected 1 sends of trigger die to /Creature, found 0\n"
              "t.play:18: expected /Creature in state \"Dead\", found \"Idle\"\n"
              "t.play:19: the Animator on /Creature has no parameter \"Running\"\n"
              "t.play:20: the Animator on /Creature has no trigger \"jump\"\n"
              "t.play:21: /Eye has no Animator\n"
              "8 passed, 6 failed\n");
}

TEST(RunnerChecks, CameraAndFacing) {
    // The eye starts 11.3° off the creature, which passes for 12 and fails for 5; Stare turns it
    // to within 0.1°. The creature keeps looking along +Z, away from the eye, so its angle is 180
    // - 11.3 = 168.7°. With both cameras hidden there is no frame to draw, and an object has no
    // direction to itself.
    const auto r = RunScripts(R"(fresh
scene stage
expect camera /Eye
expect facing /Eye /Creature ± 12
expect camera /Second
expect facing /Eye /Creature ± 5
call /Creature tcreature.Stare
expect facing /Eye /Creature ± 0.1
expect facing /Creature /Eye +- 90
hide /Eye
expect camera /Second
hide /Second
expect camera /Second
expect facing /Creature /Creature ± 1
)");
    EXPECT_EQ(r.output,
              "t.play:5: expected the frame drawn from /Second, found /Eye\n"
              "t.play:6: expected /Eye facing /Creature ± 5°, found 11.3° away\n"
              "t.play:9: expected /Creature facing /Eye ± 90°, found 168.7° away\n"
              "t.play:13: expected the frame drawn from /Second, found no camera\n"
              "t.play:14: /Creature and /Creature are at the same place: no direction to face\n"
              "4 passed, 5 failed\n");
}

TEST(RunnerChecks, FrameRateLogAndReview) {
    // The review check sees the latest step only: after the launch, "requested" no longer matches.
    // The log check passes before the flow begins and fails after it. A frame rate chosen by the
    // game lasts until fresh puts it back to 60.
    const auto r = RunScripts(R"(fresh
expect framerate 60
expect review none
expect no log "review flow"
call @tservice tservice.Pace 30
expect framerate 30
call @tservice tservice.AskReview
expect review requested
call @tservice tservice.LaunchReview
expect review launched
expect no log "review flow launched"
expect review requested
expect framerate 60
fresh
expect framerate 60
)");
    EXPECT_EQ(r.output,
              "t.play:11: expected no log line containing \"review flow launched\", found "
              "\"review flow launched with ticket 1\"\n"
              "t.play:12: expected review requested, found launched\n"
              "t.play:13: expected framerate 60, found 30\n"
              "7 passed, 3 failed\n");
}

// Long frames: the clock gets all of each, the game at most 1/3 s of it.
TEST(RunnerCommands, FramesOfAnotherLength) {
    // Three frames of 1 s move the clock to 12:00:03 but give the game 3 × 1/3 = 1 s, so the panel
    // is still hidden; the fourth frame shows it. Four frames of 0.25 s are below the cap and add
    // one more second, giving 12:00:05. The last check fails on purpose.
    const auto r = RunScripts(R"(fresh
clock 2024-06-01 12:00:00
frames 3 at 1
expect hidden /Panel
call @tservice tservice.Stamp
expect field @tservice tservice.stamp "6/1/2024 12:00:03 PM"
frames 1 at 1
expect active /Panel
frames 4 at 0.25
call @tservice tservice.Stamp
expect field @tservice tservice.stamp "6/1/2024 12:00:05 PM"
expect hidden /Panel
)");
    EXPECT_EQ(r.output, "t.play:12: expected /Panel hidden, found active\n4 passed, 1 failed\n");
}

// A script waiting for what never comes ends, failed, instead of hanging the run.
TEST(RunnerLimits, AScriptStopsPastAnHourOfGameTime) {
    // Two frames of 1800 s reach exactly 3600 s, which is still allowed; the next wait would go
    // past it. The limit counts the full length of a frame, not the part of at most 1/3 s that the
    // game receives. The script ends there, so its last check adds nothing to the tally.
    const auto r = RunScripts(R"(fresh
frames 2 at 1800
expect scene menu
wait 0.1
expect scene menu
)");
    EXPECT_EQ(r.output,
              "t.play:4: stopped: waiting here would take the script past 3600 s of game time\n"
              "1 passed, 1 failed\n");
    EXPECT_EQ(r.status, 1);
    // A wait far past the limit stops at once, and inside each too.
    // However far: counts of frames too big for any integer are refused the same way.
    for (const char* line : {"wait 1e9", "wait 1e18", "wait 1e300", "frames 9223372036854775807",
                             "frames 1000000 at 1e300", "look 1 1 1e12", "swipe 0 0 1 1 1e12"}) {
        // Names the script line if the comparison fails, since every round expects the same
        // output.
        SCOPED_TRACE(line);
        EXPECT_EQ(RunScripts(std::string("fresh\n") + line + "\n").output,
                  "t.play:2: stopped: waiting here would take the script past 3600 s of game "
                  "time\n"
                  "0 passed, 1 failed\n");
    }
    // The first key uses 3000 s and its check passes. The second would bring the total to 6000 s,
    // so the whole script stops there, and the message names the object that $ stood for.
    EXPECT_EQ(RunScripts("fresh\neach @tpickup: frames 1 at 3000; expect scene menu\n").output,
              "t.play:2: stopped: waiting here would take the script past 3600 s of game time "
              "(for $ = /Keys/Key2)\n"
              "1 passed, 1 failed\n");
}

TEST(RunnerLimits, AScriptStopsPastItsWallTime) {
    karanlik::ScriptLimits limits;
    // With 0 s allowed, the first check still passes and the stop comes at wait, so a script that
    // doesn't wait isn't cut off. The second script passes in full: one script's stop doesn't end
    // the run.
    limits.wallSeconds = 0;
    const auto r = RunScripts({{"a.play", "fresh\nexpect scene menu\nwait 1\nexpect scene menu\n"},
                               {"b.play", "fresh\nexpect scene menu\n"}},
                              std::nullopt, nullptr, limits);
    EXPECT_EQ(r.output,
              "a.play:3: stopped: the script ran longer than 0 s of wall time\n"
              "2 passed, 1 failed\n");
}

// --- syntax ------------------------------------------------------------------------

TEST(RunnerSyntax, ErrorsNameLineAndColumnAndStopTheScript) {
    // Messages give line and column, both from 1. "  wait soon" has its bad word at column 8. A
    // missing word is reported just past the end of the line, so `expect count /A`, 15 characters
    // long, gives column 16. ± counts as one column although it takes two bytes in UTF-8: in
    // `expect field /A T.f 1 ± x` the x is at 25.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"jump /A", "1:1: syntax error: unknown command \"jump\""},
        {"fresh\n  wait soon", "2:8: syntax error: expected a number for seconds, found \"soon\""},
        {"wait -1", "1:6: syntax error: seconds must not be negative"},
        {"expect text /A \"open", "1:16: syntax error: unclosed double quote"},
        {"expect text /A open",
         "1:16: syntax error: expected the text in double quotes, found open"},
        {"expect colour /A",
         "1:8: syntax error: expected scene|active|hidden|text|field|static|pref|fill|"
         "interactable|timescale|quality|volume|played|log|opened|ad|position|count for the "
         "kind of check, found \"colour\""},
        {"show Player",
         "1:6: syntax error: expected a selector (/Path, @Type, @tag:TAG, @name:NAME), found "
         "\"Player\""},
        {"show @keys#0", "1:6: syntax error: @Type#N counts from 1 in \"@keys#0\""},
        {"show @keys.items[x]", "1:6: syntax error: expected a number in \"@keys.items[x]\""},
        {"show @Text[text=\"open", "1:17: syntax error: unclosed double quote"},
        {"show @Text[text=\"a\"b]",
         "1:6: syntax error: expected ']' after the quoted value in \"@Text[text=\"a\"b]\""},
        {"show @Text[text=a\"b\"]", "1:18: syntax error: a double quote inside a word"},
        {"show /A extra", "1:9: syntax error: unexpected \"extra\" at the end of the command"},
        {"show $", "1:6: syntax error: $ stands for an object only inside each"},
        {"set /A speed 1", "1:8: syntax error: expected Type.field, found \"speed\""},
        {"clock 2024-02-30 10:00:00",
         "1:7: syntax error: expected a clock as YYYY-MM-DD HH:MM:SS, found "
         "\"2024-02-30 10:00:00\""},
        {"each @tag:a goto $ /B", "1:6: syntax error: expected ':' after the selector of each"},
        {"each @tag:a: wait 1;", "1:21: syntax error: empty command in each"},
        {"each @tag:a: each $: wait 1", "1:14: syntax error: each cannot be nested"},
        {"wait 1; wait 2", "1:7: syntax error: ';' separates commands only inside each"},
        {"expect field /A T.f 1 ± x",
         "1:25: syntax error: expected a tolerance ≥ 0 after ±, found \"x\""},
        {"expect count /A", "1:16: syntax error: missing the count"},
        // ± is a word of its own wherever a tolerance may follow.
        {"expect static surehesap.saniye 29 ±0.1",
         "1:35: syntax error: ± stands apart from its numbers: write VALUE ± TOL"},
        {"expect field /A T.f 29±0.1",
         "1:21: syntax error: ± stands apart from its numbers: write VALUE ± TOL"},
        {"expect pref k float 200 +-0.5",
         "1:25: syntax error: ± stands apart from its numbers: write VALUE ± TOL"},
        {"expect position /A 1 2 3 ±0.1",
         "1:26: syntax error: ± stands apart from its numbers: write VALUE ± TOL"},
        {"expect fill /A 0.5 ±0.1",
         "1:20: syntax error: ± stands apart from its numbers: write VALUE ± TOL"},
        {"expect timescale 1 +-0.1",
         "1:20: syntax error: ± stands apart from its numbers: write VALUE ± TOL"},
        {"ads maybe", "1:5: syntax error: expected ok|fail for the ad answer, found \"maybe\""},
    };
    for (const auto& c : cases) {
        // The added check would pass or fail if it ran. The tally of 0 and 0 shows that nothing
        // after the error is run and that a syntax error is not counted as a failure; status 2
        // reports it instead.
        const auto r = RunScripts(std::string(c.text) + "\nexpect scene menu\n");
        EXPECT_EQ(r.output, std::string("t.play:") + c.message + "\n0 passed, 0 failed\n")
            << c.text;
        EXPECT_EQ(r.status, 2) << c.text;
    }
}

TEST(RunnerSyntax, TheNewerCommandsSayWhatIsWrong) {
    // Facing differs from the other checks in that its ± angle is required, so leaving it out is
    // an error, not an exact comparison. A frame length of 0 is refused, since such frames would
    // add no time.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"frames 2 at 0", "1:13: syntax error: the frame length must be more than 0"},
        {"frames 2 at", "1:12: syntax error: missing the frame length"},
        {"frames 2 by 1", "1:10: syntax error: unexpected \"by\" at the end of the command"},
        {"expect facing /A /B", "1:20: syntax error: missing ± the angle"},
        {"expect facing /A /B 5", "1:21: syntax error: expected ± the angle, found \"5\""},
        {"expect facing /A /B ±5",
         "1:21: syntax error: ± stands apart from its numbers: write VALUE ± TOL"},
        {"expect facing /A /B ± -5", "1:23: syntax error: the angle must not be negative"},
        {"expect animator /A IsWalking yes",
         "1:30: syntax error: expected true|false for the parameter's value, found \"yes\""},
        {"expect trigger /A die", "1:22: syntax error: missing the count"},
        {"expect state /A", "1:16: syntax error: missing state name"},
        {"expect camera", "1:14: syntax error: missing selector"},
        {"expect framerate fast",
         "1:18: syntax error: expected a whole number ≥ 0 for the frame rate, found \"fast\""},
        {"expect no log text",
         "1:15: syntax error: expected the log text in double quotes, "
         "found text"},
        {"expect no sound",
         "1:11: syntax error: expected log for what must not have happened, found \"sound\""},
        {"expect review maybe",
         "1:15: syntax error: expected requested|launched|none for the review step, found "
         "\"maybe\""},
        {"expect", "1:7: syntax error: missing the kind of check"},
        {"pref get k", "1:6: syntax error: expected set for pref action, found \"get\""},
    };
    for (const auto& c : cases) {
        const auto r = RunScripts(std::string(c.text) + "\nexpect scene menu\n");
        EXPECT_EQ(r.output, std::string("t.play:") + c.message + "\n0 passed, 0 failed\n")
            << c.text;
        EXPECT_EQ(r.status, 2) << c.text;
    }
}

TEST(RunnerSyntax, CommentsBlankLinesAndQuotes) {
    // A # starts a comment at the beginning of a line or after a command, but inside double quotes
    // it is part of the text. The label therefore has to come back with both its escaped quotes
    // and its # intact.
    const auto r = RunScripts(R"(# a script
fresh   # start over

set /Player tprobe.label "say \"hi\" # not a comment"
expect field @tprobe#1 tprobe.label "say \"hi\" # not a comment"
)");
    EXPECT_EQ(r.output, "1 passed, 0 failed\n");
}

// --- several scripts, exit status, determinism ---------------------------------------

TEST(RunnerFiles, EachScriptStartsCleanAndTheTallyIsSummed) {
    // The second script's first line is a valid check that would pass, yet the total is 2: one
    // from the first script and one from the third. So a script with a syntax error runs none of
    // its lines. The third script still runs, finds total back at 0, and has no scene because it
    // loads none.
    const auto r =
        RunScripts({{"a.play", "fresh\nset static tprobe.total 9\nexpect static tprobe.total 9\n"},
                    {"b.play", "expect static tprobe.total 0\nwait -\n"},
                    {"c.play", "expect static tprobe.total 0\nexpect scene level\n"}});
    EXPECT_EQ(r.output,
              "b.play:2:6: syntax error: expected a number for seconds, found \"-\"\n"
              "c.play:2: expected scene \"level\", found no scene\n"
              "2 passed, 1 failed\n");
    // The run has both a failed check and a syntax error, and the syntax error's 2 takes
    // precedence over 1.
    EXPECT_EQ(r.status, 2);
}

// A command that fails, such as show on a missing object, gives status 1 just as a failed check
// does. An empty script has nothing to fail and gives 0.
TEST(RunnerFiles, ExitStatusIsZeroOnlyWhenNothingFailed) {
    EXPECT_EQ(RunScripts("fresh\nexpect scene menu\n").status, 0);
    EXPECT_EQ(RunScripts("fresh\nexpect scene level\n").status, 1);
    EXPECT_EQ(RunScripts("show /Nothing\n").status, 1);
    EXPECT_EQ(RunScripts("").status, 0);
}

// A folder given for a script is a mistake to report, not an empty script that passes.
TEST(RunnerFiles, AFolderIsNoScript) {
    const auto dir = runner_fixture::TestDir("folder");
    // Calls the runner directly, because RunScripts would write a file of its own. The output
    // therefore keeps the full path of the folder.
    karanlik::RunOptions options;
    options.makeApp = runner_fixture::MakeApp;
    std::ostringstream out;
    EXPECT_NE(karanlik::RunScriptFiles({dir.string()}, options, out), 0);
    EXPECT_EQ(out.str(), dir.string() + ": is a folder, not a play script\n0 passed, 0 failed\n");
}

TEST(RunnerFiles, TheSameScriptTwiceGivesTheSameOutput) {
    // seed stands before fresh because the probe draws its roll when the menu starts. The check
    // for roll 0 serves to put the drawn number into a message if it differs; what matters is that
    // both runs print the same, whatever they print.
    const std::string script = R"(seed 7
fresh
wait 0.5
print @tprobe tprobe.roll
expect field @tprobe tprobe.roll 0
wait 2
expect log "panel shown"
print /Panel
)";
    const auto first = RunScripts(script);
    const auto second = RunScripts(script);
    EXPECT_EQ(first.output, second.output);
    EXPECT_THAT(first.output, HasSubstr("t.play:4: /Player tprobe.roll = "));
    // Replaces just the first line: the text after the first newline is kept, so the two scripts
    // differ only in their seed.
    const auto reseeded = RunScripts("seed 8\n" + script.substr(script.find('\n') + 1));
    EXPECT_NE(first.output, reseeded.output);  // the seed reaches the game's random source
}

TEST(RunnerDemo, NarratesScenesCountersAndScreens) {
    // Must come before the run: the script sets coinSistem.coin, a static of the game's own
    // components that the fixture doesn't register.
    game::RegisterComponents();  // the wallet's static is watched
    std::ostringstream story;
    auto narrator = karanlik::MakeNarrator(story);
    // 100 and 150 are set with no frame between them, so only 150 is told. The story is stamped
    // with game time: 0.5 s, then 1.0 s, then one more frame of 1/60 s, shown as 1.02.
    const auto r = RunScripts({{"demo.play", R"(fresh
wait 0.5
set static coinSistem.coin 100
set static coinSistem.coin 150
wait 0.5
set static coinSistem.coin 175
hide /Canvas/Play
frames 1
scene level
scene nowhere
)"}},
                              std::nullopt, narrator.get());
    const std::string told = story.str();
    // The narrator writes to its own stream, where RunScripts doesn't strip the temporary
    // directory. The first line is therefore checked by its ending and the rest compared exactly.
    EXPECT_THAT(told.substr(0, told.find('\n')), ::testing::EndsWith("demo.play"));
    EXPECT_EQ(told.substr(told.find('\n') + 1),
              "[   0.00 s] scene \"menu\" loaded\n"
              "[   0.00 s] shown: /Canvas/Coins\n"
              "[   0.00 s] shown: /Canvas/Meter\n"
              "[   0.00 s] shown: /Canvas/Play\n"
              "[   0.00 s] shown: /Canvas/Locked\n"
              "[   0.00 s] shown: /Canvas/Volume\n"
              "[   0.50 s] coins 150\n"
              "[   1.00 s] coins 175\n"
              "[   1.00 s] hidden: /Canvas/Play\n"
              "[   1.02 s] scene \"level\" loaded\n"
              "[   1.02 s] error: cannot load scene \"nowhere\": no scene named \"nowhere\"; "
              "staying in \"level\"\n");
    EXPECT_THAT(r.output, HasSubstr("demo.play:10: cannot load scene"));
}

// The demo itself: the table's counters (fields of its component) are told, each delivery
// moment in one line, and the same run tells the same story.
TEST(RunnerDemo, TheTypicalRunTellsItsCountersShortly) {
    auto demo = [] {
        // Joins the error stream to the output, so an unexpected message on either one would show
        // up when the two runs are compared.
        const auto run = test_support::RunKaranlik("demo 2>&1");
        EXPECT_EQ(run.code, 0);
        return run.out;
    };
    const std::string told = demo();
    EXPECT_THAT(told, HasSubstr("] keys 1/7\n"));
    // Counters that change at the same moment must share one line; several lines here would mean
    // that the delivery was told piece by piece.
    EXPECT_THAT(told, HasSubstr("] keys 0/0, brooms 0/1, table vases 7/7, table broom 1/1\n"));
    EXPECT_THAT(told, HasSubstr("] coins 200\n"));
    EXPECT_THAT(told, ::testing::Not(HasSubstr("->")));
    // Runs the whole demo a second time as a new process, so nothing left in memory from the first
    // run can make the stories agree.
    EXPECT_EQ(told, demo());
}

TEST(RunnerBinary, RunsScriptsAndReportsTheirStatus) {
    const auto dir = runner_fixture::TestDir("binary");
    // No scene is loaded here, so this also shows that timescale and wait work without one.
    std::ofstream(dir / "pass.play") << "expect timescale 1\nwait 0.1\n";
    std::ofstream(dir / "fail.play") << "expect timescale 0\n";
    std::ofstream(dir / "bad.play") << "wait\n";
    // Returns the exit code and puts the text into output, replacing what the previous call left
    // there.
    auto run = [&](const std::string& args, std::string& output) {
        const auto r = test_support::RunKaranlik("run " + args + " 2>&1");
        output = r.out;
        return r.code;
    };
    std::string out;
    EXPECT_EQ(run((dir / "pass.play").string(), out), 0);
    EXPECT_EQ(out, "1 passed, 0 failed\n");
    EXPECT_EQ(run((dir / "fail.play").string(), out), 1);
    // Matches a part of the text because the program prints the full path of the script, which
    // depends on the process. The passing run prints no path, so it can be compared whole.
    EXPECT_THAT(out, HasSubstr("fail.play:1: expected timescale 0, found 1\n0 passed, 1 failed\n"));
    EXPECT_EQ(run((dir / "bad.play").string(), out), 2);
    EXPECT_THAT(out, HasSubstr("bad.play:1:5: syntax error: missing seconds\n"));
    // Checks only that the option is accepted after the script's name and the run still passes;
    // what is stored there is covered by the test of the data directory.
    EXPECT_EQ(run((dir / "pass.play").string() + " --data-dir " + (dir / "data").string(), out), 0);
}

}  // namespace
