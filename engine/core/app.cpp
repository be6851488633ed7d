/*
 * Runs the game frame by frame and swaps scenes between frames. A name given to Scenes::Load waits
 * in pending_ until the next Frame, which applies it first, then takes the scene and the systems
 * through input, physics, updates, navigation and cleanup in a fixed order. Registered builders
 * are tried before the scene source, and the old scene closes once its successor is built. The
 * static entry points reach the running App through g_current, the top of a stack linked by
 * previous_.
 */
#include "engine/core/app.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"

namespace eng {
namespace {
App* g_current = nullptr;

// Scene names never reach the file system unchecked.
bool Refused(const std::string& name) {
    if (Scenes::ValidName(name)) return false;
    Log::Error("scene name \"", name, "\" refused: only letters, digits and _ are allowed");
    return true;
}
}  // namespace

App::App() : previous_(g_current) { g_current = this; }

App::~App() {
    CloseScene();
    // Apps nest like a stack, but a test may free an older one first: unlink it wherever it is.
    if (g_current == this) {
        g_current = previous_;
    } else {
        // Relinks the newer App that points here: with A, B and C created in turn, freeing B sets
        // C's previous_ to A, so freeing C later makes A current.
        for (App* a = g_current; a; a = a->previous_)
            if (a->previous_ == this) {
                a->previous_ = previous_;
                break;
            }
    }
}

App* App::current() { return g_current; }

void App::AddSystem(std::shared_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

void App::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    builders_[name] = std::move(build);
}

bool App::SceneExists(const std::string& name) const {
    if (!Scenes::ValidName(name)) return false;
    if (builders_.count(name)) return true;
    return exists_ ? exists_(name) : false;
}

void App::RequestLoad(const std::string& name) {
    if (!Refused(name)) pending_ = name;
}

bool App::LoadNow(const std::string& name) {
    if (Refused(name)) return false;
    // Otherwise an earlier request would replace this scene on the next frame.
    pending_.reset();
    return Apply(name);
}

bool App::Apply(const std::string& name) {
    std::unique_ptr<Scene> next;
    std::string error;
    if (auto it = builders_.find(name); it != builders_.end()) {
        next = std::make_unique<Scene>(name);
        it->second(*next);
    } else if (source_) {
        next = source_(name, error);
    } else {
        error = "no scene named \"" + name + "\"";
    }
    if (!next) {
        Log::Error("cannot load scene \"", name, "\": ", error.empty() ? "not found" : error,
                   scene_ ? "; staying in \"" + scene_->name() + "\"" : std::string());
        return false;
    }
    CloseScene();  // the old scene, its objects and sequences are gone before the new one runs
    scene_ = std::move(next);
    Time::ResetSceneTime();
    // Unspent time of the old scene must not become physics steps of the new one.
    physicsBacklog_ = 0;
    for (auto& s : systems_) s->SceneBuilt(*scene_);
    Log::Info("scene \"", name, "\" loaded");
    scene_->Load();
    return true;
}

void App::CloseScene() {
    if (!scene_) return;
    for (auto& s : systems_) s->SceneUnloading(*scene_);
    scene_.reset();
}

namespace {
// Adds the milliseconds since the last mark to `into`, when measuring.
class StageClock {
public:
    explicit StageClock(bool on) : on_(on) {
        if (on_) last_ = std::chrono::steady_clock::now();
    }
    void Mark(double& into) {
        if (!on_) return;
        const auto now = std::chrono::steady_clock::now();
        // Assigns rather than sums, so a second mark into the same field would replace the first.
        into = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }

private:
    bool on_;
    std::chrono::steady_clock::time_point last_;
};
}  // namespace

void App::Frame(double realSeconds) {
    StageClock clock(measureStages);
    stages_ = FrameStages{};
    Time::BeginFrame(realSeconds);
    if (pending_) {
        const std::string name = *pending_;
        // Cleared before Apply, so that a request made while the new scene loads is kept for the
        // next frame.
        pending_.reset();
        Apply(name);
    }
    clock.Mark(stages_.load);
    // This raw pointer is used to the end of the frame. Scenes::Load only queues a name, but
    // LoadNow and Restart free the scene at once, so hooks and systems must not call them.
    Scene* s = scene_.get();
    if (!s) return;
    for (auto& sys : systems_) sys->Input(*s);
    s->RunStarts();
    clock.Mark(stages_.input);

    physicsBacklog_ += Time::delta();
    int steps = 0;
    // Spends the saved time in whole steps and keeps the rest: were fixedDelta 0.02, a backlog of
    // 0.05 would give two steps, limit permitting, and leave 0.01. The 1e-9 keeps rounding error
    // from delaying a step that is due.
    while (physicsBacklog_ + 1e-9 >= Time::fixedDelta && steps < Time::maxStepsPerFrame) {
        Time::SetInPhysicsStep(true);
        s->RunPhysicsHooks();
        for (auto& sys : systems_) sys->PhysicsStep(*s);
        Time::SetInPhysicsStep(false);
        physicsBacklog_ -= Time::fixedDelta;
        ++steps;
    }
    // At the step limit with more than a step still owed, the debt is dropped, so a long stall
    // slows the game instead of burdening later frames.
    if (steps == Time::maxStepsPerFrame && physicsBacklog_ > Time::fixedDelta) physicsBacklog_ = 0;
    stages_.steps = steps;
    clock.Mark(stages_.physics);

    s->RunFrameHooks();
    for (auto& sys : systems_) sys->DeliverResults(*s);
    s->ResumeSequences();
    clock.Mark(stages_.update);
    for (auto& sys : systems_) sys->Navigation(*s);
    clock.Mark(stages_.nav);
    s->ProcessDestroys();
    for (auto& sys : systems_) sys->EndFrame(*s);
    clock.Mark(stages_.end);
}

void App::Restart() {
    if (g_current && g_current->scene_) {
        g_current->CloseScene();
        g_current->pending_.reset();
    }
    Statics::ResetAll();
    Time::scale = 1.0f;
}

void Scenes::Load(const std::string& name) {
    if (!g_current) {
        Log::Error("Scenes::Load(\"", name, "\") outside a running app");
        return;
    }
    g_current->RequestLoad(name);
}

bool Scenes::Exists(const std::string& name) { return g_current && g_current->SceneExists(name); }

bool Scenes::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    // Plain ASCII ranges do not depend on the locale, and without '.' and '/' a name like "../x"
    // is turned away.
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

Scene* Scenes::Active() { return g_current ? g_current->scene() : nullptr; }

}  // namespace eng
