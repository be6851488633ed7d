// Animation, view and service checks.
#include <algorithm>
#include <cmath>

#include "app/runner_context.h"
#include "app/script_commands.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace karanlik {
namespace {

constexpr const char* kMoreChecks = "Animation, view and service checks";

// Measures the angle between the object's forward axis and the line to the target, as the arc
// cosine of two unit vectors' dot product. Both selectors must name a single object, and
// c.tolerance must be set, since it is dereferenced without a test; the DEGREES argument of the
// row supplies it.
Outcome ExpectFacing(CommandRunner& r, const ScriptCommand& c) {
    eng::Object *o = nullptr, *target = nullptr;
    if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
    if (auto res = r.One(c.selectors[1], target); !res.ok) return res;
    const glm::vec3 to = target->transform.position() - o->transform.position();
    // Normalizing a vector of zero length gives no usable direction, so objects closer than 0.0001
    // fail with their own message instead of an angle.
    if (glm::length(to) < 1e-4f)
        return Outcome::Fail(o->path() + " and " + target->path() +
                             " are at the same place: no direction to face");
    const float cosine = glm::dot(glm::normalize(o->transform.forward()), glm::normalize(to));
    // Rounding can push the cosine of two unit vectors slightly past 1, where acos yields NaN. NaN
    // is not <= anything, so without the clamp a perfectly aimed object could fail the check.
    const double degrees = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    // The extra 0.001 lets an angle that sits on the limit pass: with a tolerance of 5, up to
    // 5.001 degrees is accepted.
    if (degrees <= *c.tolerance + 1e-3) return Outcome::Pass();
    // The angle found is rounded to one decimal for the message only: 12.34 becomes 123.4, then
    // 123, then 12.3. The comparison above used the full value.
    return CommandRunner::Expected(
        o->path() + " facing " + target->path() + " ± " + FormatNumber(*c.tolerance, false) + "°",
        FormatNumber(std::round(degrees * 10) / 10, false) + "° away");
}

/// Scale, the animator and the camera.
void AddAnimationCheckRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    // These handlers share one shape: One resolves the first selector into `o`, and its failure is
    // returned unchanged, so `o` is used only after an ok result. The value is then read and
    // compared, and a mismatch is worded by Expected.
    const std::vector<CommandSpec> rows = {
        {{"expect", "scale"},
         Xyz({Sel()}, true),
         kMoreChecks,
         "SEL's local scale",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             // This is the object's own scale; scaling that comes from its parents is not part of
             // the comparison.
             return Run::Vector(c, "scale of " + o->path(), o->transform.localScale);
         }},
        {{"expect", "animator"},
         {Sel(), Of(K::Word, "PARAM", "the parameter name"),
          Choice({"true", "false"}, "the parameter's value")},
         kMoreChecks,
         "a bool parameter of SEL's animator",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             bool v = false;
             // The status must be tested before `v` is read. If a failed query were ignored, the
             // initial false would let `expect animator SEL PARAM false` pass without an answer
             // from the animator.
             if (auto st = bind::AnimatorBool(*o, c.word, v); !st.empty()) return Outcome::Fail(st);
             // The choice admits just the two words, so comparing with "true" turns c.kind into
             // the wanted bool: for `false`, a false parameter gives false == false and passes.
             if (v == (c.kind == "true")) return Outcome::Pass();
             return Run::Expected(o->path() + " animator " + c.word + " " + c.kind,
                                  v ? "true" : "false");
         }},
        {{"expect", "trigger"},
         {Sel(), Of(K::Word, "NAME", "trigger name"), Of(K::Integer, "COUNT", "the count")},
         kMoreChecks,
         "SEL's animator was sent trigger NAME COUNT times since the scene loaded",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             int count = 0;
             if (auto st = bind::AnimatorTriggers(*o, c.word, count); !st.empty())
                 return Outcome::Fail(st);
             // The count must be equal, not merely reached: with COUNT 2, a third send fails the
             // check. COUNT 0 states that the trigger was not sent.
             if (count == static_cast<int>(c.numbers[0])) return Outcome::Pass();
             return Run::Expected(FormatNumber(c.numbers[0], false) + " sends of trigger " +
                                      c.word + " to " + o->path(),
                                  std::to_string(count));
         }},
        {{"expect", "state"},
         {Sel(), Of(K::Word, "STATE", "state name")},
         kMoreChecks,
         "SEL's animator is in STATE",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             std::string state;
             if (auto st = bind::AnimatorState(*o, state); !st.empty()) return Outcome::Fail(st);
             if (state == c.word) return Outcome::Pass();
             return Run::Expected(o->path() + " in state " + Quote(c.word), Quote(state));
         }},
        {{"expect", "camera"},
         {Sel()},
         kMoreChecks,
         "the frame is drawn from SEL's camera (the first enabled, shown one)",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             // Without a loaded scene the camera is null, just as when Main finds none. Both cases
             // fail below and are reported as "no camera".
             const eng::Camera* camera =
                 r.app.scene() ? eng::Camera::Main(*r.app.scene()) : nullptr;
             // Objects are compared by address, not by path, so another object with the same path
             // does not pass for this one.
             if (camera && &camera->object() == o) return Outcome::Pass();
             return Run::Expected("the frame drawn from " + o->path(),
                                  camera ? camera->object().path() : "no camera");
         }},
        {{"expect", "shaking"},
         {Sel(), Choice({"true", "false"}, "whether it shakes")},
         kMoreChecks,
         "SEL's camera draws this frame's view shaken off its transform",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             const auto* camera = o->GetComponent<eng::Camera>();
             if (!camera) return Outcome::Fail(o->path() + " has no Camera");
             // The shake is read once, so the verdict and the numbers in the message describe the
             // same moment. The message gives vector lengths: a turn of 3 and 4 degrees about two
             // axes is printed as 5.
             const eng::ViewShake s = camera->Shake();
             if (s.moved() == (c.kind == "true")) return Outcome::Pass();
             return Run::Expected(o->path() + " shaking " + c.kind,
                                  "moved " + FormatNumber(glm::length(s.offset), true) +
                                      " m, turned " + FormatNumber(glm::length(s.degrees), true) +
                                      " degrees");
         }},
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

/// Sounds, facing, the frame rate, the controls, the log and the review flow.
void AddServiceCheckRows(std::vector<CommandSpec>& table) {
    using namespace command_args;
    using Run = CommandRunner;
    using Cmd = ScriptCommand;
    // The sounding and facing rows look at an object; the others read state of the whole app or of
    // the script's run, and so take no selector.
    const std::vector<CommandSpec> rows = {
        {{"expect", "sounding"},
         {Sel(), Of(K::Word, "CLIP", "clip name"), Of(K::Integer, "COUNT", "the count")},
         kMoreChecks,
         "COUNT plays of CLIP are sounding on SEL's audio sources now, overlapped one-shots each",
         [](Run& r, const Cmd& c) {
             eng::Object* o = nullptr;
             if (auto res = r.One(c.selectors[0], o); !res.ok) return res;
             int count = 0;
             // An object may carry several audio sources, and their plays are added up. A source
             // gives at most one for its main clip, plus one for each matching one-shot, since the
             // comparison adds 0 or 1. One source playing CLIP with two one-shots of it on top
             // counts 3.
             for (const eng::AudioSource* source : o->GetComponents<eng::AudioSource>()) {
                 if (source->isPlaying() && source->clip.name == c.word) ++count;
                 for (const auto& shot : source->activeOneShots()) count += shot.clip == c.word;
             }
             if (count == static_cast<int>(c.numbers[0])) return Outcome::Pass();
             return Run::Expected(FormatNumber(c.numbers[0], false) + " plays of " + c.word +
                                      " sounding on " + o->path(),
                                  std::to_string(count));
         }},
        {{"expect", "facing"},
         {Sel(), Sel("TARGET", "target selector"), Of(K::PlusMinus, "DEGREES", "the angle")},
         kMoreChecks,
         "SEL's forward axis points at TARGET, within DEGREES",
         [](Run& r, const Cmd& c) { return ExpectFacing(r, c); }},
        {{"expect", "framerate"},
         {Of(K::Integer, "N", "the frame rate")},
         kMoreChecks,
         "the frame rate the front end paces to (0: the display's own)",
         [](Run& r, const Cmd& c) {
             // Reads the target, not a measured speed, so a slow machine does not fail this check.
             // `expect framerate 0` asks that the pace be left to the display.
             return r.Number(c, "framerate", eng::Time::targetFrameRate(), false);
         }},
        {{"expect", "controls"},
         {Choice({"shown", "hidden"}, "shown or hidden")},
         kMoreChecks,
         "the on-screen controls are drawn (touch is the input in use) or hidden (keys, mouse or "
         "gamepad)",
         [](Run&, const Cmd& c) {
             // The words are the same as those of the choice above, so `found` serves both for the
             // comparison and for the message.
             const char* found = eng::Input::touchInUse() ? "shown" : "hidden";
             if (c.kind == found) return Outcome::Pass();
             return Run::Expected("controls " + c.kind, std::string("controls ") + found);
         }},
        {{"expect", "no", "log"},
         {Of(K::Quoted, "\"TEXT\"", "the log text")},
         kMoreChecks,
         "no line logged since the script began contains TEXT",
         [](Run& r, const Cmd& c) {
             // Here a null result is the pass. The search covers the whole script so far, so a
             // line logged long before this command, even in an earlier scene, still fails it. The
             // message quotes the first such line in full.
             if (const eng::Log::Line* line = r.LoggedLine(c.text))
                 return Run::Expected("no log line containing " + Quote(c.text), Quote(line->text));
             return Outcome::Pass();
         }},
        {{"expect", "review"},
         {Choice({"requested", "launched", "none"}, "the review step")},
         kMoreChecks,
         "the furthest the store's review flow got since the script began",
         [](Run&, const Cmd& c) {
             std::string step;
             if (auto st = bind::ReviewStep(step); !st.empty()) return Outcome::Fail(st);
             // The step must match exactly. As it is the furthest one reached, `expect review
             // requested` fails once the flow has gone on to launch.
             if (step == c.kind) return Outcome::Pass();
             return Run::Expected("review " + c.kind, step);
         }},
    };
    table.insert(table.end(), rows.begin(), rows.end());
}

}  // namespace

// Adds the animation rows, then the service rows, after those already in the table. The row
// functions are private to this file, so a new group of checks has to be called from here.
void AddViewCheckCommands(std::vector<CommandSpec>& table) {
    AddAnimationCheckRows(table);
    AddServiceCheckRows(table);
}

}  // namespace karanlik
