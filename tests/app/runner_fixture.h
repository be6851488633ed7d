/*
 * Gives the runner's tests a small game and a way to run play scripts on it. The scene builders
 * wire the fixture's components to each other through references, and Reflect gives their fields,
 * statics and handlers the names that scripts use. MakeApp registers the component types before it
 * hands the builders to the App, because Add creates components by registered name. RunScripts
 * writes the script texts to files, lets the runner make its app through MakeApp, and returns the
 * captured output with the exit status. The statics of tprobe belong to the process, not to a
 * scene, so they outlive a scene change.
 */
#pragma once
// A small fixture game for the runner's tests: a "menu" scene with a player (a kinematic body
// with a box), three keys (one hidden), a door with a trigger, a holder of references, a timer
// and a panel; a "level" scene; and a "stage" scene with two cameras and an animated creature.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runner.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/random.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/tap_system.h"
#include "engine/platform/clock.h"
#include "engine/platform/culture.h"
#include "engine/platform/links.h"
#include "engine/platform/prefs.h"
#include "engine/platform/review.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace runner_fixture {

using namespace eng;

// Records what reaches the player object, so a script can check the effect of a command by reading
// a field. The initial values matter: tests compare against speed 2, label "player" and last -1
// without setting them first.
struct tprobe : Component {
    float speed = 2;
    int32_t hits = 0;
    std::string label = "player";
    // Holds -1 until Dial runs, which lets a test prove that a refused slide called nothing.
    float last = -1;
    // -1 lies outside the range OnStart draws from, so it means that OnStart has not run yet.
    int32_t roll = -1;
    int32_t taps = 0;
    int32_t triggers = 0;
    bool escape = false;  ///< Escape held this frame
    // Empty until BuildUi points it at the Speaker's source. Beep uses it without a check, so the
    // UI must be built before Beep is called.
    Ref<AudioSource> speaker;
    // Shared by all probes and kept across scene loads; the runner's restart is expected to put it
    // back to 0.
    inline static int32_t total = 0;
    inline static float meter = 0.5f;
    void OnStart() { roll = Random::Range(0, 1000); }
    // The key is sampled once per frame, so a script must run a frame after a key command before
    // this field shows the change.
    void OnFrame() { escape = Input::GetKey(Key::Escape); }
    void OnTap() { ++taps; }
    void OnTriggerEnter(Collider&) { ++triggers; }
    void Hit() { ++hits; }
    void Beep() { speaker->PlayOneShot("beep"); }
    void Dial(float v) { last = v; }
    static void Bump() { ++total; }
    static void Reflect(Reflector<tprobe>& r) {
        // These strings are the script-facing names: renaming one breaks scripts, not the build.
        // The speaker reference is left out, so scripts reach it only through Beep or by the path
        // /Speaker. Bump is static but is registered like the member handlers, so it is still
        // called through an object.
        r.field("speed", &tprobe::speed)
            .field("hits", &tprobe::hits)
            .field("label", &tprobe::label)
            .field("last", &tprobe::last)
            .field("roll", &tprobe::roll)
            .field("taps", &tprobe::taps)
            .field("triggers", &tprobe::triggers)
            .field("escape", &tprobe::escape)
            .statics("total", &tprobe::total)
            .statics("meter", &tprobe::meter)
            .handler("Hit", &tprobe::Hit)
            .handler("Beep", &tprobe::Beep)
            .handler("Dial", &tprobe::Dial)
            .handler("Bump", &tprobe::Bump);
    }
};

struct tpickup : Component {
    int32_t id = 0;
    static void Reflect(Reflector<tpickup>& r) { r.field("id", &tpickup::id); }
};

// Offers one field for each case of a selector that follows a field: a set reference, an empty
// one, a list, and a vector that is no reference at all.
struct tholder : Component {
    Ref<Object> door;
    // BuildMenu leaves this unset on purpose: @tholder.empty must fail with "refers to nothing".
    Ref<Object> empty;
    std::vector<Ref<Object>> items;
    glm::vec3 offset{0};
    static void Reflect(Reflector<tholder>& r) {
        r.field("door", &tholder::door)
            .field("empty", &tholder::empty)
            .field("items", &tholder::items)
            .field("offset", &tholder::offset);
    }
};

/// Shows /Panel one second after it starts, logging as it goes.
struct ttimer : Component {
    Ref<Object> panel;
    void OnStart() { StartSequence(Run()); }
    Sequence Run() {
        Log::Info("timer started");
        // Suspends the sequence on game time, not wall time. At 60 frames per second the tests
        // still find the panel hidden after 60 frames and shown after the 61st.
        co_await Wait(1.0f);
        panel->SetActive(true);
        Log::Info("panel shown");
    }
    static void Reflect(Reflector<ttimer>& r) { r.field("panel", &ttimer::panel); }
};

/// Uses the platform services the way the game does: links, rewarded ads, the clock.
struct tservice : Component {
    std::string stamp;
    // Goes from "none" to "loading", then to "loaded" or "failed" when the answer comes, and to
    // "closed" once a shown ad ends.
    std::string adState = "none";
    float coins = 0;
    // Filled in by the load callback and passed on by ShowAd, so a load must have been answered
    // before ShowAd has an ad to name.
    eng::AdId ad = 0;
    void Open() { Links::Open("https://example.com/page"); }
    void LoadAd() {
        adState = "loading";
        // The answer comes later, through a callback that holds this, so the component must still
        // exist when it arrives. "loading" is set before the call, so that an answer can't be
        // overwritten by it.
        RewardedAds::Get().Load("unit", {"kw"}, [this](const AdLoadResult& r) {
            adState = r.ok() ? "loaded" : "failed";
            ad = r.ad;
        });
    }
    void ShowAd() {
        // Reward and closing are separate callbacks: the first adds 100 coins, the second changes
        // the state. A rewarded ad is expected to cause both.
        RewardedAds::Get().Show(
            ad, [this](const AdReward&) { coins += 100; }, [this] { adState = "closed"; });
    }
    void Stamp() { stamp = Culture::Current().FormatDateTime(Clock::Now()); }
    void Save() { Prefs::SetFloat("skorcoin", coins); }
    void AskReview() { ReviewService::Get().RequestReviewFlow(); }
    void LaunchReview() { ReviewService::Get().LaunchReviewFlow(1); }
    // Handlers take their number as a float; the cast drops any fraction, so 30.9 would ask for
    // 30.
    void Pace(float fps) { Time::SetTargetFrameRate(static_cast<int>(fps)); }
    static void Reflect(Reflector<tservice>& r) {
        r.field("stamp", &tservice::stamp)
            .field("adState", &tservice::adState)
            .field("coins", &tservice::coins)
            .handler("Open", &tservice::Open)
            .handler("LoadAd", &tservice::LoadAd)
            .handler("ShowAd", &tservice::ShowAd)
            .handler("Stamp", &tservice::Stamp)
            .handler("Save", &tservice::Save)
            .handler("AskReview", &tservice::AskReview)
            .handler("LaunchReview", &tservice::LaunchReview)
            .handler("Pace", &tservice::Pace);
    }
};

/// Drives the creature's animator as a game component would, and turns the eye to it.
struct tcreature : Component {
    Ref<Object> eye;
    // Needs an Animator on the same object; BuildStage adds it before this component.
    void Walk() { object().GetComponent<Animator>()->SetBool("IsWalking", true); }
    void Die() { object().GetComponent<Animator>()->SetTrigger("die"); }
    void Stare() { eye->transform.LookAt(transform().position()); }
    static void Reflect(Reflector<tcreature>& r) {
        r.field("eye", &tcreature::eye)
            .handler("Walk", &tcreature::Walk)
            .handler("Die", &tcreature::Die)
            .handler("Stare", &tcreature::Stare);
    }
};

// Runs again for every app that MakeApp builds, so the same names are registered repeatedly within
// one process.
inline void Register() {
    RegisterEngineComponents();  // `set` reaches the widgets' fields
    auto& reg = Registry::Get();
    reg.Register<tprobe>("tprobe");
    reg.Register<tpickup>("tpickup");
    reg.Register<tholder>("tholder");
    reg.Register<ttimer>("ttimer");
    reg.Register<tservice>("tservice");
    reg.Register<tcreature>("tcreature");
}

// Creates a component through the registry by its script name and returns it typed. The type name
// must already be registered and must stand for T, since the cast checks nothing.
template <class T>
T& Add(Object& o, const char* type) {
    return static_cast<T&>(*Registry::Get().Create(type, o));
}

/// A canvas with a coin text, a meter, a button in the middle of the screen, a slider and a
/// speaker.
inline void BuildUi(Scene& s, tprobe& probe) {
    Object& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    // Elements are 200 by 100, and the offsets used below keep them apart: Play and Locked are 400
    // apart across, Play and Volume 200 apart down, so a touch in the middle of Play hits only
    // Play.
    auto element = [&](const char* name, glm::vec2 offset) -> Object& {
        Object& o = s.CreateObject(name, &canvas);
        auto& rect = o.AddComponent<RectTransform>();
        rect.offset = offset;
        rect.size = {200, 100};
        return o;
    };
    element("Coins", {0, -300}).AddComponent<Text>().text = "0";
    element("Meter", {-400, 0}).AddComponent<Image>().SetFillAmount(0.25f);
    Object& play = element("Play", {0, 0});
    play.AddComponent<Image>();
    // Captures the probe by reference, so the probe must live as long as the button. Both belong
    // to the same scene.
    play.AddComponent<Button>().AddListener([&probe] { probe.Hit(); });
    Object& locked = element("Locked", {400, 0});
    locked.AddComponent<Image>();
    locked.AddComponent<Button>().interactable = false;
    Object& volume = element("Volume", {0, 200});
    volume.AddComponent<Image>();
    volume.AddComponent<Slider>().AddListener([&probe](float v) { probe.Dial(v); });
    Object& speaker = s.CreateObject("Speaker");
    auto& source = speaker.AddComponent<AudioSource>();
    source.volume = 0.75f;
    probe.speaker.Reset(&source);
}

// The order of creation matters: the door and keys must exist before the holder refers to them,
// the panel before the timer, and the player's probe before BuildUi.
inline void BuildMenu(Scene& s) {
    Object& player = s.CreateObject("Player");
    player.tag = "karakter";
    Add<tprobe>(player, "tprobe");
    player.AddComponent<Body>().kinematic = true;
    player.AddComponent<BoxCollider>();
    Object& keys = s.CreateObject("Keys");
    for (int i = 1; i <= 3; ++i) {
        Object& k = s.CreateObject("Key" + std::to_string(i), &keys);
        k.tag = "anahtar";
        k.transform.localPosition = {static_cast<float>(i), 0, 5};
        Add<tpickup>(k, "tpickup").id = i;
        // Three pickups exist but two are active, which separates selectors that see hidden
        // objects from those that don't: `expect count @tpickup` gives 2, while the ambiguity
        // message speaks of 3 live ones.
        if (i == 3) k.SetActive(false);
    }
    Object& door = s.CreateObject("Door");
    door.transform.localPosition = {0, 1, 10};
    door.AddComponent<BoxCollider>().isTrigger = true;
    Object& panel = s.CreateObject("Panel");
    panel.SetActive(false);
    Object& holder = s.CreateObject("Holder");
    auto& h = Add<tholder>(holder, "tholder");
    h.door.Reset(&door);
    h.items = {Ref<Object>(s.Find("/Keys/Key1")), Ref<Object>(s.Find("/Keys/Key2"))};
    Object& timer = s.CreateObject("Timer");
    Add<ttimer>(timer, "ttimer").panel.Reset(&panel);
    Add<tservice>(s.CreateObject("Services"), "tservice");
    BuildUi(s, *player.GetComponent<tprobe>());
}

/// The eye at head height looking along +Z, a second camera after it, and a creature 5 m ahead
/// whose animator walks when told and dies on its trigger, then rises after a second.
inline void BuildStage(Scene& s) {
    Object& eye = s.CreateObject("Eye");
    // One unit above the creature's origin and five before it, so the eye starts atan(1/5) = 11.3°
    // off the creature. The facing checks rely on that angle.
    eye.transform.localPosition = {0, 1, 0};
    eye.AddComponent<Camera>();
    // Created after the eye's camera, so the frame is drawn from it only once the eye is hidden.
    s.CreateObject("Second").AddComponent<Camera>();
    Object& creature = s.CreateObject("Creature");
    creature.transform.localPosition = {0, 0, 5};
    Animator::Controller c;
    c.parameters = {{"IsWalking", false}};
    c.triggers = {"die"};
    c.states = {"Idle", "Walk", "Dead"};
    c.defaultState = "Idle";
    // The final number is a time in seconds, with -1 where the transition waits for a condition or
    // trigger instead. Dying while IsWalking is true gives Dead, then Idle after 1 s, then Walk,
    // because the parameter is still set.
    c.transitions = {{"Idle", "Walk", {{"IsWalking", true}}, "", -1},
                     {"any", "Dead", {}, "die", -1},
                     {"Dead", "Idle", {}, "", 1}};
    creature.AddComponent<Animator>().SetController(std::move(c));
    Add<tcreature>(creature, "tcreature").eye.Reset(&eye);
}

// Registers scenes but loads none, so a script has no scene until it says fresh, restart or scene.
inline std::unique_ptr<App> MakeApp() {
    Register();
    auto app = std::make_unique<App>();
    app->AddSystem(std::make_shared<InputSystem>());
    app->AddSystem(std::make_shared<UiSystem>());
    app->AddSystem(std::make_shared<TapSystem>());
    app->AddSystem(std::make_shared<PhysicsSystem>());
    app->AddSystem(std::make_shared<AudioSystem>());
    app->RegisterScene("menu", BuildMenu);
    app->RegisterScene("level", [](Scene& s) { s.CreateObject("Exit").tag = "cikis"; });
    app->RegisterScene("stage", BuildStage);
    return app;
}

/// A directory of this test process's own under the temporary directory.
inline std::filesystem::path TestDir(const std::string& name) {
    // The process id keeps parallel test processes apart. An empty name gives the process
    // directory with a trailing separator, which the cleanup in the tests relies on.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("karanlik-runner-" + std::to_string(::getpid())) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

struct Result {
    std::string output;
    int status = 0;
};

/// Runs `scripts` (name, text) through `karanlik run`'s own entry point on the fixture game.
inline Result RunScripts(const std::vector<std::pair<std::string, std::string>>& scripts,
                         std::optional<std::filesystem::path> dataDir = std::nullopt,
                         karanlik::RunObserver* observer = nullptr,
                         const karanlik::ScriptLimits& limits = {}) {
    // ctest runs test cases as parallel processes: each gets its own directory.
    const auto dir = TestDir("scripts");
    std::vector<std::string> files;
    for (const auto& [name, text] : scripts) {
        const auto path = dir / name;
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the runner opens the file.
        std::ofstream(path) << text;
        files.push_back(path.string());
    }
    karanlik::RunOptions options;
    options.makeApp = MakeApp;
    options.dataDir = dataDir;
    options.observer = observer;
    options.limits = limits;
    std::ostringstream out;
    Result r;
    r.status = karanlik::RunScriptFiles(files, options, out);
    r.output = out.str();
    // Paths in messages are the temporary ones; tests read them by file name.
    const std::string prefix = (dir / "").string();
    for (size_t at; (at = r.output.find(prefix)) != std::string::npos;)
        r.output.erase(at, prefix.size());
    return r;
}
// The single script is called t.play, which is why expected messages begin with "t.play:" and its
// line number.
inline Result RunScripts(const std::string& text) { return RunScripts({{"t.play", text}}); }

}  // namespace runner_fixture
