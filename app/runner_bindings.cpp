// The runner's view of the engine modules. Each function is implemented against its module
// as it lands; until then it names what is missing.
#include "app/runner_bindings.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/platform/clock.h"
#include "engine/platform/culture.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/links.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/platform/quality.h"
#include "engine/platform/quit.h"
#include "engine/platform/review.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/look_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui.h"
#include "game/player/FirstPersonController.h"

namespace karanlik::runner_bindings {
namespace {
// Builds a non-empty Status, which callers read as a failure, so a command that needs the named
// thing fails its line.
Status Missing(const char* what) { return std::string("not available yet: ") + what; }
}  // namespace

namespace {
/// The runner's link opener: records, opens nothing, prints nothing over the script's output.
class QuietOpener : public eng::LinkOpener {
public:
    // Reports success and leaves the error text alone, so game code carries on as if the link had
    // opened. The list that OpenedLinks returns is kept by eng::Links, not here.
    bool Open(const std::string&, std::string&) override { return true; }
};

struct AdAnswer {
    bool ok = true;
    double delay = 0.5;
};
// The script's current ad answer, kept outside the simulator so that ResetServices can put it back
// after clearing the simulator.
AdAnswer g_adAnswer;
// Press, move and release share this one id, so the input module sees them as the same finger; a
// script has one finger at a time.
constexpr int kTouchPointer = 0;

// Shared by BeginScript, OpenStoreFresh and ReopenStore. The load result is set after Reset so
// that the script's choice holds: after SetAdAnswer(false, 2), a ReopenStore still leaves loads
// failing with a delay of 2 seconds.
void ResetServices() {
    auto& ads = eng::SimulatedAds::Instance();
    ads.Reset();
    ads.SetWindowed(false);
    ads.SetLoadResult(g_adAnswer.ok, g_adAnswer.delay);
    eng::Quality::Reset();
    eng::Quit::Reset();
}
}  // namespace

void BeginScript(const std::filesystem::path& dataDir) {
    // A function-local static, so the settings are read once per process, at the first script, and
    // later scripts share them. A failed load is logged, not retried, and does not stop the
    // script.
    static const bool settingsLoaded = [] {
        std::string error;
        auto settings = eng::Settings::Load(eng::Settings::DefaultFile(), error);
        if (!settings) {
            eng::Log::Error(error);
            return false;
        }
        eng::Settings::Use(std::move(*settings));
        return true;
    }();
    (void)settingsLoaded;
    // A fixed culture and start time give each script the same starting point, whatever the
    // machine's own language and clock.
    eng::Culture::Set("en-US");
    eng::Clock::Set(*eng::DateTime::From(2024, 6, 1, 12, 0, 0));
    // Must come before ResetServices, which hands this value to the simulator; otherwise the
    // previous script's ad answer would carry over.
    g_adAnswer = {};
    ResetServices();
    auto& review = eng::SimulatedReview::Instance();
    review.Reset();
    review.SetResult(true);
    eng::Links::SetHeadless(false);
    eng::Links::Replace(std::make_unique<QuietOpener>());
    eng::Links::ClearOpened();
    // The recorder is null when the app uses another audio backend. Clearing it makes CountPlays
    // start from zero for this script.
    if (eng::RecordingBackend* recorder = eng::Audio::recorder()) recorder->Clear();
    eng::DataDir::Use(dataDir);
}

// Undoes what would outlast the script: the log file, the open store, the link opener and the
// simulated clock. Culture, ads and review stay as they are, since BeginScript sets them again.
void EndScript() {
    eng::Log::SetFile({});
    eng::Prefs::OpenInMemory();  // lets go of the store file
    eng::Links::Replace(nullptr);
    eng::Links::SetHeadless(true);
    eng::Clock::UseReal();
}

void PrepareApp(eng::App& app) {
    // Looking for the pump first makes repeated calls harmless and keeps an App that brings its
    // own from getting a second one.
    if (!app.FindSystem<eng::PlatformPump>()) app.AddSystem(std::make_shared<eng::PlatformPump>());
}

// Clears the saved values and the services in ResetServices. The clock, culture, review answer and
// opened links keep what the script has set so far.
Status OpenStoreFresh() {
    eng::Prefs::ResetAll();
    ResetServices();
    return "";
}
Status ReopenStore() {
    eng::Prefs::Reopen();
    ResetServices();
    return "";
}

Status SetPref(const std::string& key, const std::string& kind, const std::string& value) {
    if (kind == "string") {
        eng::Prefs::SetString(key, value);
        return "";
    }
    char* end = nullptr;
    if (kind == "int") {
        errno = 0;
        // The whole text must be a number: `*end` rejects "12x", and the empty check is needed
        // because "" would otherwise pass as 0. errno is cleared first because strtoll sets it on
        // overflow but never clears it. 2147483648 fits a long long, so the range test is what
        // refuses it.
        const long long v = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX)
            return "pref " + key + ": \"" + value + "\" is not a 32-bit whole number";
        eng::Prefs::SetInt(key, static_cast<int32_t>(v));
        return "";
    }
    // Any kind other than string or int ends up here and is read as a float. The isfinite test
    // refuses "inf" and "nan", and also "1e999", which overflows to infinity.
    const float v = std::strtof(value.c_str(), &end);
    if (value.empty() || *end || !std::isfinite(v))
        return "pref " + key + ": \"" + value + "\" is not a number";
    eng::Prefs::SetFloat(key, v);
    return "";
}

// With a kind other than float, int or string, the value comes back in whatever type it was stored
// as, and a missing key gives a JSON null rather than a default.
Status GetPref(const std::string& key, const std::string& kind, nlohmann::json& out) {
    if (kind == "float")
        out = eng::Prefs::GetFloat(key);
    else if (kind == "int")
        out = eng::Prefs::GetInt(key);
    else if (kind == "string")
        out = eng::Prefs::GetString(key);
    else if (const eng::PrefValue* v = eng::Prefs::Store().Find(key))
        std::visit([&](const auto& x) { out = x; }, *v);
    else
        out = nullptr;
    return "";
}

Status SetClock(const std::string& localTime) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // All six numbers must be read: "2024-06-01 12:00" yields five and is refused.
    if (std::sscanf(localTime.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        return "bad clock \"" + localTime + "\"";
    auto t = eng::DateTime::From(y, mo, d, h, mi, s);
    // Six numbers need not make a real date; From then returns nothing and the clock keeps its old
    // time.
    if (!t) return "bad clock \"" + localTime + "\"";
    eng::Clock::Set(*t);
    return "";
}
void AdvanceClock(double realSeconds) { eng::Clock::Advance(realSeconds); }
Status SetCulture(const std::string& name) {
    if (!eng::Culture::Set(name)) return "unknown culture \"" + name + "\"";
    return "";
}
Status SetAdAnswer(bool ok, double delaySeconds) {
    g_adAnswer = {ok, delaySeconds};
    eng::SimulatedAds::Instance().SetLoadResult(ok, delaySeconds);
    return "";
}
Status EndAd(bool reward) {
    if (!eng::SimulatedAds::Instance().EndShown(reward)) return "no ad is being shown";
    return "";
}
Status AdShown(bool& shown) {
    shown = eng::SimulatedAds::Instance().showing();
    return "";
}
Status SetReviewAnswer(bool ok) {
    eng::SimulatedReview::Instance().SetResult(ok);
    return "";
}
Status QualityLevel(int& level) {
    level = eng::Quality::Level();
    return "";
}
Status ReviewStep(std::string& step) {
    const auto& review = eng::SimulatedReview::Instance();
    // The furthest step wins, so launches are tested first: one request and one launch give
    // "launched", not "requested".
    step = review.launches() > 0 ? "launched" : review.requests() > 0 ? "requested" : "none";
    return "";
}
Status OpenedLinks(std::vector<std::string>& urls) {
    urls = eng::Links::Opened();
    return "";
}

Status FeedTap(eng::Object& object) {
    bool hasCollider = false;
    // One participating collider is enough. The tap then goes straight to the object with no
    // screen point or ray, so whatever stands in front of it does not matter; FeedTouch is the
    // route that takes those into account.
    for (eng::Collider* c : object.GetComponents<eng::Collider>())
        hasCollider |= c->participating();
    if (!hasCollider) return "cannot tap " + object.path() + ": it has no active collider";
    object.scene()->SendTap(object);
    return "";
}

Status FeedTouch(glm::vec2 pixel, bool down) {
    // Through the real path: the input module, then the UI, then the tap ray.
    if (down)
        eng::Input::PointerDown(kTouchPointer, pixel);
    else
        eng::Input::PointerUp(kTouchPointer, pixel);
    return "";
}

Status FeedTouchMove(glm::vec2 pixel) {
    eng::Input::PointerMove(kTouchPointer, pixel);
    return "";
}

Status ClickUi(eng::Object& object) {
    if (!object.scene()) return "cannot click " + object.path() + ": it is in no scene";
    std::string why;
    if (!eng::Ui::Click(*object.scene(), object, &why))
        return "cannot click " + object.path() + ": " + why;
    return "";
}

Status Slide(eng::Object& object, float value) {
    auto* slider = object.GetComponent<eng::Slider>();
    if (!slider) return object.path() + " has no Slider";
    // A player cannot drag a locked slider, so neither can a script.
    if (!slider->interactable || !slider->enabled)
        return "cannot slide " + object.path() + ": it is not interactable";
    slider->SetValue(value);
    return "";
}

Status SetKey(const std::string& name, bool down) {
    const eng::Key key = eng::Input::KeyFromName(name);
    if (key == eng::Key::None) return "unknown key \"" + name + "\"";
    if (down)
        eng::Input::KeyDown(key);
    else
        eng::Input::KeyUp(key);
    return "";
}

namespace {
// Null means either no active scene or no enabled T in it. HoldJoystick and FeedLook turn that
// into a failure; ReleaseJoystick ignores it.
template <class T>
T* FirstActive() {
    eng::Scene* scene = eng::Scenes::Active();
    if (!scene) return nullptr;
    for (T* t : scene->FindComponents<T>(false))
        if (t->enabled) return t;
    return nullptr;
}
}  // namespace

Status HoldJoystick(glm::vec2 direction) {
    auto* stick = FirstActive<eng::Joystick>();
    if (!stick) return "no active movement joystick in this scene";
    stick->Hold(direction);
    return "";
}
// Succeeds without a joystick too, so a script may release after the scene that held the stick has
// gone.
Status ReleaseJoystick() {
    if (auto* stick = FirstActive<eng::Joystick>()) stick->Release();
    return "";
}
Status FeedLook(glm::vec2 pixels) {
    auto* field = FirstActive<eng::LookField>();
    if (!field) return "no active look field in this scene";
    field->InjectDrag(pixels);
    return "";
}
// FeedLook injects a drag without putting a finger down, so there is nothing to let go of.
Status ReleaseLook() { return ""; }

// The first match moves the object and the rest are skipped. An agent whose Warp returns false
// falls through to the body, or to the plain transform when there is none.
Status Teleport(eng::Object& object, glm::vec3 position) {
    // Warps, never sweeps: a placed player or creature does not drag through walls.
    if (auto* controller = object.GetComponent<game::FirstPersonController>())
        controller->Teleport(position);
    else if (auto* agent = object.GetComponent<eng::NavAgent>(); agent && agent->Warp(position))
        ;
    else if (auto* body = object.GetComponent<eng::Body>())
        body->Teleport(position);
    else
        object.transform.SetPosition(position);
    return "";
}
// As in the other readers here, the output is written only on success; on failure the caller's
// value stays unchanged.
Status TextOf(const eng::Object& object, std::string& text) {
    auto shown = eng::Ui::ReadText(object);
    if (!shown) return object.path() + " has no Text";
    text = *shown;
    return "";
}

Status FillOf(const eng::Object& object, float& fill) {
    auto* image = object.GetComponent<eng::Image>();
    if (!image) return object.path() + " has no Image";
    fill = image->fillAmount();
    return "";
}

// A Button is looked for first, so it decides when an object has both. Only the interactable flag
// is read, while Slide also wants the slider enabled.
Status InteractableOf(const eng::Object& object, bool& interactable) {
    if (auto* button = object.GetComponent<eng::Button>()) {
        interactable = button->interactable;
        return "";
    }
    if (auto* slider = object.GetComponent<eng::Slider>()) {
        interactable = slider->interactable;
        return "";
    }
    return object.path() + " has no Button or Slider";
}

Status VolumeOf(const eng::Object& object, float& volume) {
    auto* source = object.GetComponent<eng::AudioSource>();
    if (!source) return object.path() + " has no AudioSource";
    volume = source->volume;
    return "";
}

Status CountPlays(const eng::Object& object, const std::string& clip, int& count) {
    eng::RecordingBackend* recorder = eng::Audio::recorder();
    // Fails instead of reporting 0, so that "no plays" is never confused with "plays are not being
    // recorded".
    if (!recorder) return Missing("a recording audio backend in this app");
    count = recorder->Count(object, clip);
    return "";
}

namespace {
// Sets `animator` to null on failure, so callers must return the non-empty status before using the
// pointer.
Status AnimatorOn(const eng::Object& object, const eng::Animator*& animator) {
    animator = object.GetComponent<eng::Animator>();
    return animator ? "" : object.path() + " has no Animator";
}
}  // namespace

Status AnimatorBool(const eng::Object& object, const std::string& parameter, bool& value) {
    const eng::Animator* a = nullptr;
    if (auto st = AnimatorOn(object, a); !st.empty()) return st;
    // Checked against the controller first, so a misspelled parameter fails its line instead of
    // being read as a value.
    if (!a->controller().parameters.count(parameter))
        return "the Animator on " + object.path() + " has no parameter \"" + parameter + "\"";
    value = a->GetBool(parameter);
    return "";
}

Status AnimatorTriggers(const eng::Object& object, const std::string& trigger, int& count) {
    const eng::Animator* a = nullptr;
    if (auto st = AnimatorOn(object, a); !st.empty()) return st;
    // Separates a trigger never sent, which succeeds with its count, from one the controller does
    // not define, which fails.
    if (!a->controller().triggers.count(trigger))
        return "the Animator on " + object.path() + " has no trigger \"" + trigger + "\"";
    count = a->TriggerCount(trigger);
    return "";
}

Status AnimatorState(const eng::Object& object, std::string& state) {
    const eng::Animator* a = nullptr;
    if (auto st = AnimatorOn(object, a); !st.empty()) return st;
    state = a->state();
    return "";
}

}  // namespace karanlik::runner_bindings
