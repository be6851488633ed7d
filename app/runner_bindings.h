#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/object.h"

/// Everything the play-script runner needs of the engine modules beyond the core: the save
/// store, the platform services, UI, audio, physics and input. Each function returns "" when
/// it did its work, else why not; a module that has not landed yet answers
/// "not available yet: …", which fails the script line that needed it.
namespace karanlik::runner_bindings {

using Status = std::string;

/// Before a script's App exists: the store lives in `dataDir`; clock, culture, ads and
/// review go back to their script defaults.
void BeginScript(const std::filesystem::path& dataDir);
/// After a script: services let go of the data directory.
void EndScript();
/// Adds the engine systems the runner relies on when the App lacks them (the platform pump).
void PrepareApp(eng::App& app);

// --- save store ----------------------------------------------------------------------
/// An empty store, as on a new install.
Status OpenStoreFresh();
/// Closes the store and opens it again from disk, as a restart of the app would.
Status ReopenStore();
/// `kind` is float, int or string; `value` as the script wrote it.
Status SetPref(const std::string& key, const std::string& kind, const std::string& value);
/// The stored value of `key` read as `kind` (the type's default when missing).
Status GetPref(const std::string& key, const std::string& kind, nlohmann::json& out);

// --- platform services ---------------------------------------------------------------
/// "YYYY-MM-DD HH:MM:SS" local time; the clock then runs with the frames.
Status SetClock(const std::string& localTime);
/// Advances the simulated clock by one frame of real time.
void AdvanceClock(double realSeconds);
Status SetCulture(const std::string& name);
/// How the simulated ad platform answers loads from now on.
Status SetAdAnswer(bool ok, double delaySeconds);
/// Ends the ad being shown, with or without its reward.
Status EndAd(bool reward);
Status AdShown(bool& shown);
Status SetReviewAnswer(bool ok);
Status QualityLevel(int& level);
/// How far the review flow got since the script began: "none", "requested" or "launched".
Status ReviewStep(std::string& step);
/// Every link opened since the script began, in order.
Status OpenedLinks(std::vector<std::string>& urls);

// --- input ---------------------------------------------------------------------------
/// A tap on `object` as the engine sends it when a press and release hit its collider.
/// Fails when the object has no collider.
Status FeedTap(eng::Object& object);
/// Presses (down) or releases at a screen point in pixels, through the UI and the ray path.
Status FeedTouch(glm::vec2 pixel, bool down);
/// Moves the finger that `FeedTouch` put down to `pixel`.
Status FeedTouchMove(glm::vec2 pixel);
/// A press and release on a UI element (a button's click).
Status ClickUi(eng::Object& object);
/// Moves a slider to `value`, firing its value-changed bindings; refuses a slider that is
/// not interactable.
Status Slide(eng::Object& object, float value);
Status SetKey(const std::string& name, bool down);
/// Holds the movement joystick in direction `dir` (x right, y forward, each -1…1).
Status HoldJoystick(glm::vec2 dir);
Status ReleaseJoystick();
/// A drag on the look field by `delta` pixels during one frame.
Status FeedLook(glm::vec2 delta);
Status ReleaseLook();

// --- scene objects -------------------------------------------------------------------
/// Puts `object` at `position` (a body teleports, so triggers fire on the next step).
Status Teleport(eng::Object& object, glm::vec3 position);
Status TextOf(const eng::Object& object, std::string& text);
Status FillOf(const eng::Object& object, float& fill);
Status InteractableOf(const eng::Object& object, bool& interactable);
Status VolumeOf(const eng::Object& object, float& volume);
/// Plays of `clip` on the object's audio sources since the script began.
Status CountPlays(const eng::Object& object, const std::string& clip, int& count);
/// A bool parameter of the object's Animator; fails for a parameter it does not have.
Status AnimatorBool(const eng::Object& object, const std::string& parameter, bool& value);
/// Times the object's Animator was sent `trigger` since its scene loaded.
Status AnimatorTriggers(const eng::Object& object, const std::string& trigger, int& count);
Status AnimatorState(const eng::Object& object, std::string& state);

}  // namespace karanlik::runner_bindings
