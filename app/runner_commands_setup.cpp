// Setup and time: where a script starts, and time passing.
#include <memory>

#include "app/runner_context.h"
#include "app/script_commands.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/levels/free_camera_mode.h"

namespace karanlik {
namespace {

constexpr const char* kSetup = "Setup";
constexpr const char* kTime = "Time";

/// Closes the app as a quit would (the scene first, so nothing writes to the store
/// afterwards), then opens it again: an emptied store for a new install, else the same.
/// A reopened app holds no key and no finger down.
Outcome Relaunch(CommandRunner& r, bool newInstall) {
    eng::App::Restart();
    // Time and input are reset through their own classes, not through r.app, so the last run's
    // clock and held keys have to be cleared here. It happens before "menu" loads, so that scene
    // starts from the reset values.
    eng::Time::Reset();
    eng::Input::Reset();
    // An empty status means success. A store that fails to open ends the command here, before
    // "menu" could load against it.
    if (auto st = newInstall ? bind::OpenStoreFresh() : bind::ReopenStore(); !st.empty())
        return Outcome::Fail(st);
    if (!r.app.LoadNow("menu")) return Outcome::Fail(r.LastError());
    return Outcome::Pass();
}

/// Where a script starts: a fresh or restarted app, a scene, the services' answers.
void AddSetupRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    // Handlers capture nothing: the runner and the parsed line are all they are given. A word
    // arrives in c.word, a choice in c.kind and numbers in c.numbers in the order written, so a
    // change to a row's arguments must be matched by what its handler reads.
    const std::vector<CommandSpec> rows = {
        {{"fresh"},
         {},
         kSetup,
         "a new install: an empty store, statics as at start, \"menu\" loads",
         [](Run& r, const Cmd&) { return Relaunch(r, true); }},
        {{"restart"},
         {},
         kSetup,
         "the app quits and starts again: the store kept, statics as at start, \"menu\" loads",
         [](Run& r, const Cmd&) { return Relaunch(r, false); }},
        {{"scene"},
         {Of(K::Word, "NAME", "scene name")},
         kSetup,
         "loads scenes/NAME.json now",
         [](Run& r, const Cmd& c) {
             if (!r.app.LoadNow(c.word)) return Outcome::Fail(r.LastError());
             return Outcome::Pass();
         }},
        {{"free", "camera"},
         {},
         kSetup,
         "looks at the level as --free-camera does: a flying camera (keys W A S D, Q and E), no "
         "creature, no HUD; every level loaded later too",
         [](Run& r, const Cmd&) {
             // The mode is created and added to the app once; the pointer kept in the runner stops
             // a second `free camera` from adding another system.
             if (!r.freeCamera) {
                 r.freeCamera = std::make_shared<game::FreeCameraMode>();
                 r.app.AddSystem(r.freeCamera);
             }
             // The scene already loaded is switched directly, on a repeated command too. With no
             // scene loaded this step is skipped and the command still passes.
             if (eng::Scene* scene = r.app.scene()) game::FreeCameraMode::Enter(*scene);
             return Outcome::Pass();
         }},
        {{"seed"},
         {Of(K::Integer, "N", "the seed")},
         kSetup,
         "seeds the game's random numbers",
         [](Run&, const Cmd& c) {
             eng::Random::Seed(static_cast<uint64_t>(c.numbers[0]));
             return Outcome::Pass();
         }},
        {{"clock"},
         {Of(K::Clock, "YYYY-MM-DD HH:MM:SS", "clock")},
         kSetup,
         "sets the local clock, which then runs with the frames",
         [](Run&, const Cmd& c) { return Run::FromStatus(bind::SetClock(c.text)); }},
        {{"culture"},
         {Of(K::Word, "NAME", "culture name")},
         kSetup,
         "formats dates and numbers as culture NAME does (en-US, tr-TR…)",
         [](Run&, const Cmd& c) { return Run::FromStatus(bind::SetCulture(c.word)); }},
        {{"pref", "set"},
         {Of(K::Word, "KEY", "pref key"), Choice({"float", "int", "string"}, "the pref type"),
          PrefValue(false)},
         kSetup,
         "stores VALUE under KEY, as that type",
         [](Run&, const Cmd& c) {
             // The token's text goes on as written, with the chosen type beside it; a value the
             // store refuses comes back as a non-empty status and fails the line.
             return Run::FromStatus(bind::SetPref(c.word, c.kind, c.value[0].text));
         }},
        {{"ads"},
         {Choice({"ok", "fail"}, "the ad answer"),
          Optional(Of(K::NonNegative, "DELAY", "the delay"))},
         kSetup,
         "ad loads from now on succeed or fail, after DELAY seconds (0.5)",
         [](Run&, const Cmd& c) {
             // An omitted DELAY leaves c.numbers empty, hence the test before the index: `ads ok`
             // sends (true, 0.5), `ads fail 2` sends (false, 2).
             return Run::FromStatus(
                 bind::SetAdAnswer(c.kind == "ok", c.numbers.empty() ? 0.5 : c.numbers[0]));
         }},
        {{"ad", "reward"},
         {},
         kSetup,
         "the ad being shown ends, and its reward is given",
         [](Run&, const Cmd&) { return Run::FromStatus(bind::EndAd(true)); }},
        {{"ad", "close"},
         {},
         kSetup,
         "the ad being shown is closed before its reward",
         [](Run&, const Cmd&) { return Run::FromStatus(bind::EndAd(false)); }},
        {{"review"},
         {Choice({"ok", "fail"}, "the review answer")},
         kSetup,
         "review requests and launches from now on succeed or fail",
         [](Run&, const Cmd& c) { return Run::FromStatus(bind::SetReviewAnswer(c.kind == "ok")); }},
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

/// Time passing, in frames.
void AddTimeRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    const std::vector<CommandSpec> rows = {
        {{"wait"},
         {Seconds()},
         kTime,
         "lets SECONDS of time pass, in frames of 1/60 s",
         [](Run& r, const Cmd& c) {
             // SECONDS becomes a frame count first, so `wait 2` is 120 frames of 1/60 s. Pass is
             // returned whatever happened in between: a limit passed on the way is turned into a
             // failure by Execute.
             r.Frames(Run::FramesFor(c.numbers[0]));
             return Outcome::Pass();
         }},
        {{"frames"},
         {Of(K::Integer, "N", "the frame count"),
          Optional(After("at", Of(K::Positive, "SECONDS", "the frame length")))},
         kTime,
         "runs N frames of 1/60 s, or of SECONDS each (the game counts at most 1/3 s a frame)",
         [](Run& r, const Cmd& c) {
             // N comes first and the optional SECONDS second, so the size tells whether a length
             // was given. `frames 30 at 0.5` runs 30 frames of 0.5 s, 15 s of real time, of which
             // the game counts 30 × 1/3 = 10 s.
             r.Frames(c.numbers[0], c.numbers.size() > 1 ? c.numbers[1] : Run::kFrameSeconds);
             return Outcome::Pass();
         }},
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

}  // namespace

// Appends to whatever the table already holds, setup rows before time rows; a second call on the
// same table would add every row twice.
void AddSetupCommands(std::vector<CommandSpec>& table) {
    AddSetupRows(table);
    AddTimeRows(table);
}

}  // namespace karanlik
