// Input: what a player does, and the edits a script makes to the scene.
#include <algorithm>

#include "app/runner_context.h"
#include "app/script_commands.h"
#include "engine/input/input.h"
#include "engine/scene/reflect.h"

namespace karanlik {
namespace {
using json = nlohmann::json;

// Supplies the script commands that act on the game: pointer, key and gamepad input, handler calls
// and direct edits of the scene. Commands naming an object resolve it first and stop if that
// fails. The work then goes to the bindings, whose status becomes the outcome, to the engine's
// input state, or straight to the object. Commands that last over time run game frames themselves
// between press and release; the others take effect at once and leave it to later script lines to
// let frames pass.
constexpr const char* kInput = "Input";

// Finds the component by type name and the handler by its registered name, then checks the
// argument both ways. A missing number and a surplus one each fail, so a script never calls a
// handler with a value it did not write, or has a number silently dropped.
Outcome CallHandler(CommandRunner& r, const ScriptCommand& c) {
    eng::Object* o = nullptr;
    if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
    CommandRunner::Member m = r.ComponentOn(*o, c.typeName);
    // m.info and m.component are used only after this test.
    if (!m.error.empty()) return Outcome::Fail(m.error);
    const eng::HandlerInfo* h = m.info->FindHandler(c.member);
    if (!h) return Outcome::Fail(c.typeName + " has no handler " + c.member);
    if (h->takesFloat && c.numbers.empty())
        return Outcome::Fail(c.typeName + "." + c.member + " takes a number");
    if (!h->takesFloat && !c.numbers.empty())
        return Outcome::Fail(c.typeName + "." + c.member + " takes no argument");
    // A static handler has no instance, so it gets null in place of the component. By now numbers
    // is empty only for a handler that takes no argument, which makes the 0 a mere filler.
    h->call(h->isStatic ? nullptr : m.component,
            c.numbers.empty() ? 0.0f : static_cast<float>(c.numbers[0]));
    return Outcome::Pass();
}

// Sets the object's own flag only. Showing an object under a hidden parent passes here, yet a
// following check that it is active still fails because of the parent.
Outcome SetShown(CommandRunner& r, const Selector& s, bool active) {
    eng::Object* o = nullptr;
    if (auto res = r.One(s, o); !res.ok) return res;
    o->SetActive(active);
    return Outcome::Pass();
}

/// Taps, touches, clicks and handler calls.
void AddPointerRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    const std::vector<CommandSpec> rows = {
        {{"tap"},
         {Sel()},
         kInput,
         "taps SEL's collider, as a press and release on it would",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             // Uses the hierarchy state, so an object under a hidden parent is refused too, not
             // just one that is switched off itself.
             if (!o->activeInHierarchy())
                 return Outcome::Fail("cannot tap " + o->path() + ": it is hidden");
             return Run::FromStatus(bind::FeedTap(*o));
         }},
        {{"touch"},
         {Of(K::Number, "X", "X"), Of(K::Number, "Y", "Y")},
         kInput,
         "presses and releases at screen pixels of 1280×720, through the UI and the tap ray",
         [](Run& r, const Cmd& c) {
             const glm::vec2 at(c.numbers[0], c.numbers[1]);
             // A failed press returns before any frame runs, and no release is sent for it.
             if (auto st = bind::FeedTouch(at, true); !st.empty()) return Outcome::Fail(st);
             // This frame lets the game see the finger down; without it, press and release would
             // fall into the same frame.
             r.Frame();
             auto st = bind::FeedTouch(at, false);
             // Runs before the release status is returned, so the game has handled the release by
             // the time the next script line starts, even if the release reported a failure.
             r.Frame();
             return Run::FromStatus(st);
         }},
        {{"swipe"},
         {Of(K::Number, "X", "X"), Of(K::Number, "Y", "Y"), Of(K::Number, "DX", "DX"),
          Of(K::Number, "DY", "DY"), Optional(Seconds())},
         kInput,
         "drags a finger from X Y by DX DY screen pixels of 1280×720 (x right, y down) over "
         "SECONDS (one frame if none), then lifts it",
         [](Run& r, const Cmd& c) {
             const auto& n = c.numbers;
             const glm::vec2 from(n[0], n[1]), by(n[2], n[3]);
             // At least one frame, whether SECONDS is absent or 0. This also keeps the division by
             // frames in the loop away from zero.
             const double want = n.size() > 4 ? std::max(1.0, Run::FramesFor(n[4])) : 1;
             // Counts the moves plus one frame each for the press and the release, so a drag of 4
             // moves needs room for 6 frames. The test comes before the press, so no finger is
             // left down, and before the cast below, which a huge duration would overflow.
             if (!r.WithinGameTime((want + 2) * Run::kFrameSeconds)) return Outcome::Pass();
             const auto frames = static_cast<long long>(want);
             if (auto st = bind::FeedTouch(from, true); !st.empty()) return Outcome::Fail(st);
             r.Frame();
             // Starts at 1 so that the last move reaches the full offset: DX 100 over 4 frames
             // gives 25, 50, 75 and 100. Each point is worked out from the start, so rounding
             // errors do not add up. The loop ends early once the runner has stopped.
             for (long long i = 1; i <= frames && r.stopped.empty(); ++i) {
                 bind::FeedTouchMove(from + by * (static_cast<float>(i) / frames));
                 r.Frame();
             }
             // Sent even when the loop was cut short, so the finger does not stay down.
             auto st = bind::FeedTouch(from + by, false);
             r.Frame();
             return Run::FromStatus(st);
         }},
        {{"click"},
         {Sel()},
         kInput,
         "presses and releases on a UI element",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             // The hidden test comes first, so the script gets the object's path and the reason
             // instead of a press on something the player cannot see.
             if (!o->activeInHierarchy())
                 return Outcome::Fail("cannot click " + o->path() + ": it is hidden");
             return Run::FromStatus(bind::ClickUi(*o));
         }},
        {{"slide"},
         {Sel(), Of(K::Number, "VALUE", "the value")},
         kInput,
         "moves a slider to VALUE, firing its bindings",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             if (!o->activeInHierarchy())
                 return Outcome::Fail("cannot slide " + o->path() + ": it is hidden");
             return Run::FromStatus(bind::Slide(*o, static_cast<float>(c.numbers[0])));
         }},
        {{"call"},
         {Sel(), Field("handler"), Optional(Of(K::Number, "NUMBER", "the handler's argument"))},
         kInput,
         "calls a handler of SEL's component, with NUMBER when it takes one",
         [](Run& r, const Cmd& c) { return CallHandler(r, c); }},
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

/// Keys, the joystick, the look field and the gamepad.
void AddKeyAndPadRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    // A key or pad button set down is not let go by its own command; the script has to send the
    // matching up. The walk, look and pad stick commands do their own release or centring.
    const std::vector<CommandSpec> rows = {
        {{"key"},
         {Of(K::Word, "NAME", "key name"), Choice({"down", "up"}, "the key action")},
         kInput,
         "presses or releases a key (\"escape\", \"f\", \"space\", \"up\", \"5\"…)",
         [](Run&, const Cmd& c) {
             return Run::FromStatus(bind::SetKey(c.word, c.kind == "down"));
         }},
        {{"walk"},
         {Of(K::Number, "X", "X"), Of(K::Number, "Y", "Y"), Seconds()},
         kInput,
         "holds the joystick for SECONDS (x right, y forward)",
         [](Run& r, const Cmd& c) {
             auto st = bind::HoldJoystick({c.numbers[0], c.numbers[1]});
             r.Frames(Run::FramesFor(c.numbers[2]));  // time passes even without a joystick
             // Releases only a joystick that was actually held. An earlier error is not
             // overwritten, so the script sees why holding it failed.
             if (st.empty()) st = bind::ReleaseJoystick();
             return Run::FromStatus(st);
         }},
        {{"look"},
         {Of(K::Number, "DX", "DX"), Of(K::Number, "DY", "DY"), Optional(Seconds())},
         kInput,
         "drags the look field by DX DY pixels (x right, y up), over SECONDS",
         [](Run& r, const Cmd& c) {
             const auto& n = c.numbers;
             const double want = n.size() > 2 ? std::max(1.0, Run::FramesFor(n[2])) : 1;
             // Only the drag frames are counted, as look has no separate press or release frame.
             // The test precedes the cast, which needs a value that fits the integer type.
             if (!r.WithinGameTime(want * Run::kFrameSeconds)) return Outcome::Pass();
             const auto frames = static_cast<long long>(want);
             // The look field takes a movement per frame, not a position as a swipe does, so the
             // total is split evenly: DX 90 over 3 frames feeds 30 each time.
             const glm::vec2 step = glm::vec2(n[0], n[1]) / static_cast<float>(frames);
             bind::Status st;
             for (long long i = 0; i < frames && r.stopped.empty(); ++i) {
                 // After a failure no more movement is fed, but the frames still run, so the
                 // command takes the same game time whether or not the look field accepts it.
                 if (st.empty()) st = bind::FeedLook(step);
                 r.Frame();
             }
             // Skipped after an error, which keeps the first reason as the result. No frame
             // follows, so the release takes effect for the next frame the script runs.
             if (st.empty()) st = bind::ReleaseLook();
             return Run::FromStatus(st);
         }},
        {{"pad"},
         {Of(K::Word, "BUTTON", "gamepad button"), Choice({"down", "up"}, "the button action")},
         kInput,
         "presses or releases a gamepad button: \"a\" at the crosshair, \"b\" back, \"start\" "
         "pause, \"rb\" the light, \"lb\" the battery (also \"x\", \"y\", \"back\", \"up\"…)",
         [](Run&, const Cmd& c) {
             eng::PadButton b;
             // b holds a usable button only when this returns true, so an unknown name leaves
             // before either call below.
             if (!eng::Input::PadButtonFromName(c.word, b))
                 return Outcome::Fail("unknown gamepad button \"" + c.word + "\"");
             if (c.kind == "down")
                 eng::Input::PadButtonDown(b);
             else
                 eng::Input::PadButtonUp(b);
             return Outcome::Pass();
         }},
        {{"pad", "stick"},
         {Choice({"left", "right"}, "the stick"), Of(K::Number, "X", "X"), Of(K::Number, "Y", "Y"),
          Seconds()},
         kInput,
         "holds a gamepad stick at X Y (x right, y up, each -1…1) for SECONDS, then centres it",
         [](Run& r, const Cmd& c) {
             const bool right = c.kind == "right";
             const auto x = right ? eng::PadAxis::RightX : eng::PadAxis::LeftX;
             const auto y = right ? eng::PadAxis::RightY : eng::PadAxis::LeftY;
             // Both axes are set before the first frame, so the game sees the full direction at
             // once and not one axis ahead of the other. The values are passed on without being
             // limited here.
             eng::Input::PadAxisMoved(x, static_cast<float>(c.numbers[0]));
             eng::Input::PadAxisMoved(y, static_cast<float>(c.numbers[1]));
             r.Frames(Run::FramesFor(c.numbers[2]));
             // Centres the same two axes that were moved, leaving the other stick alone. No frame
             // runs afterwards, so the centred stick is first seen by the next frame.
             eng::Input::PadAxisMoved(x, 0.0f);
             eng::Input::PadAxisMoved(y, 0.0f);
             return Outcome::Pass();
         }},
        {{"pad", "unplug"},
         {},
         kInput,
         "the gamepad is pulled out: its buttons let go and its sticks centre",
         [](Run&, const Cmd&) {
             eng::Input::PadRemoved();
             return Outcome::Pass();
         }},
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

/// Moving, setting and showing what the scene holds.
void AddSceneEditRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    const std::vector<CommandSpec> rows = {
        {{"goto"},
         {Sel(), Sel("TARGET", "target selector")},
         kInput,
         "puts SEL where TARGET is",
         [](Run& r, const Cmd& c) {
             eng::Object *o = nullptr, *target = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             // Both selectors must resolve before anything moves, so a bad TARGET leaves SEL where
             // it was.
             if (auto res = r.One(c.selectors[1], target); !res.ok) return res;
             // Only the position is passed on: SEL does not take over the target's rotation, and
             // it does not follow if the target moves later.
             return Run::FromStatus(bind::Teleport(*o, target->transform.position()));
         }},
        {{"place"},
         Xyz({Sel()}, false),
         kInput,
         "puts SEL at X Y Z (world)",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             const auto& n = c.numbers;
             // Goes through Teleport and not a plain write to the transform, so a physics body
             // moves along and its triggers fire on the next step.
             return Run::FromStatus(bind::Teleport(*o, glm::vec3(n[0], n[1], n[2])));
         }},
        {{"set"},
         {Sel(), Field(), Value(false)},
         kInput,
         "sets a field of SEL's component",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             Run::Member m = r.FieldOn(*o, c.typeName, c.member);
             if (!m.error.empty()) return Outcome::Fail(m.error);
             std::string err;
             json v = r.ValueFromTokens(c.value, err);
             // The write happens only if the value could be built. err carries the failure of
             // either step, so both end in the one message below.
             if (err.empty()) err = eng::SetFieldNow(*m.component, *m.field, v);
             if (!err.empty())
                 return Outcome::Fail("cannot set " + c.typeName + "." + c.member + ": " + err);
             return Outcome::Pass();
         }},
        {{"set", "static"},
         {Field(), Value(false)},
         kInput,
         "sets a static",
         [](Run& r, const Cmd& c) {
             std::string err;
             const eng::StaticInfo* st = Run::FindStatic(c.typeName, c.member, err);
             // A null static leaves its reason in err, and st is used freely from here on.
             if (!st) return Outcome::Fail(err);
             json v = r.ValueFromTokens(c.value, err);
             if (!err.empty()) return Outcome::Fail(err);
             // set refuses a value it cannot take by returning false, with no reason of its own,
             // so the message is built from the declared type and the tokens the script wrote.
             if (!st->set(v))
                 return Outcome::Fail("cannot set static " + c.typeName + "." + c.member +
                                      ": expected " + st->typeName + ", found " +
                                      DescribeTokens(c.value));
             return Outcome::Pass();
         }},
        {{"show"},
         {Sel()},
         kInput,
         "activates SEL",
         [](Run& r, const Cmd& c) { return SetShown(r, c.selectors[0], true); }},
        {{"hide"},
         {Sel()},
         kInput,
         "deactivates SEL",
         [](Run& r, const Cmd& c) { return SetShown(r, c.selectors[0], false); }},
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

}  // namespace

// Appends the three groups in this order after the rows already in the table.
void AddInputCommands(std::vector<CommandSpec>& table) {
    AddPointerRows(table);
    AddKeyAndPadRows(table);
    AddSceneEditRows(table);
}

}  // namespace karanlik
