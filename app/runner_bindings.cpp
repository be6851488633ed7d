// The runner's view of the engine modules. Each function is implemented against its module
// as it lands; until then it names what is missing.
#include "app/runner_bindings.h"

namespace karanlik::runner_bindings {
namespace {
Status Missing(const char* what) { return std::string("not available yet: ") + what; }
}  // namespace

void BeginScript(const std::filesystem::path&) {}
void EndScript() {}

// Without a store nothing persists, so a fresh start and a reopen have nothing to do.
Status OpenStoreFresh() { return ""; }
Status ReopenStore() { return ""; }
Status SetPref(const std::string&, const std::string&, const std::string&) {
    return Missing("the save store (engine/platform)");
}
Status GetPref(const std::string&, const std::string&, nlohmann::json&) {
    return Missing("the save store (engine/platform)");
}

Status SetClock(const std::string&) { return Missing("the simulated clock (engine/platform)"); }
void AdvanceClock(double) {}
Status SetCulture(const std::string&) { return Missing("cultures (engine/platform)"); }
Status SetAdAnswer(bool, double) { return Missing("simulated rewarded ads (engine/platform)"); }
Status EndAd(bool) { return Missing("simulated rewarded ads (engine/platform)"); }
Status AdShown(bool&) { return Missing("simulated rewarded ads (engine/platform)"); }
Status SetReviewAnswer(bool) { return Missing("the review flow (engine/platform)"); }
Status QualityLevel(int&) { return Missing("the quality level (engine/platform)"); }
Status OpenedLinks(std::vector<std::string>&) { return Missing("opened links (engine/platform)"); }

Status FeedTap(eng::Object&) { return Missing("colliders and taps (engine/physics)"); }
Status FeedTouch(glm::vec2, bool) { return Missing("screen touches (engine/input, engine/ui)"); }
Status ClickUi(eng::Object&) { return Missing("UI clicks (engine/ui)"); }
Status Slide(eng::Object&, float) { return Missing("sliders (engine/ui)"); }
Status SetKey(const std::string&, bool) { return Missing("keys (engine/input)"); }
Status HoldJoystick(glm::vec2) { return Missing("the movement joystick (game/player)"); }
Status ReleaseJoystick() { return Missing("the movement joystick (game/player)"); }
Status FeedLook(glm::vec2) { return Missing("the look field (game/player)"); }
Status ReleaseLook() { return Missing("the look field (game/player)"); }

Status Teleport(eng::Object& object, glm::vec3 position) {
    // Bodies will teleport through physics once it lands; a plain object just moves.
    object.transform.SetPosition(position);
    return "";
}
Status TextOf(const eng::Object&, std::string&) { return Missing("UI text (engine/ui)"); }
Status FillOf(const eng::Object&, float&) { return Missing("UI image fill (engine/ui)"); }
Status InteractableOf(const eng::Object&, bool&) { return Missing("UI buttons (engine/ui)"); }
Status VolumeOf(const eng::Object&, float&) { return Missing("audio sources (engine/audio)"); }
Status CountPlays(const eng::Object&, const std::string&, int&) {
    return Missing("recorded audio plays (engine/audio)");
}

}  // namespace karanlik::runner_bindings
