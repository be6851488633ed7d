#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"

namespace eng {

/// An engine module that takes part in every frame (UI, physics, navigation, audio…).
/// Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// The new scene's objects exist; its OnLoads have not run yet.
    virtual void SceneBuilt(Scene&) {}
    /// The scene is about to be freed.
    virtual void SceneUnloading(Scene&) {}
    /// Frame step 2: input, UI events, taps.
    virtual void Input(Scene&) {}
    /// Frame step 4, once per physics step, after the OnPhysicsStep hooks: bodies move,
    /// trigger enters are sent.
    virtual void PhysicsStep(Scene&) {}
    /// Frame step 6, before the sequences resume: asynchronous results (the platform's ads
    /// and store) are delivered, so a sequence waiting for one resumes in the same step.
    virtual void DeliverResults(Scene&) {}
    /// Frame step 7: navigation agents move.
    virtual void Navigation(Scene&) {}
    /// After the destroys of the frame (audio bookkeeping, input edge reset).
    virtual void EndFrame(Scene&) {}
};

/// Builds a scene by name. Returns null, with `error` set, when there is no such scene or
/// its content is broken.
using SceneSource =
    std::function<std::unique_ptr<Scene>(const std::string& name, std::string& error)>;

/// Milliseconds one frame spent in each stage of the frame order, measured only while
/// `App::measureStages` is set (the frame-time display).
struct FrameStages {
    double load = 0;     ///< a pending scene load applied
    double input = 0;    ///< input, taps and pending OnStarts
    double physics = 0;  ///< the fixed steps with their hooks
    double update = 0;   ///< OnFrame, results delivered, sequences resumed
    double nav = 0;      ///< navigation agents moved
    double end = 0;      ///< destroys and the systems' end of frame
    int steps = 0;       ///< physics steps taken
};

/// The running game: the current scene, the frame loop and the engine systems.
/// One App is current at a time (the game, or a test's own).
class App {
public:
    App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    /// The App running now; null outside one.
    static App* current();

    /// Times each stage of every frame into `stages()`; off, a frame reads no clock for it.
    bool measureStages = false;
    const FrameStages& stages() const { return stages_; }

    void AddSystem(std::shared_ptr<EngineSystem> system);
    template <class T>
    T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Where scenes come from (scene files, in the game). Scenes registered with
    /// `RegisterScene` take precedence.
    void SetSceneSource(SceneSource source) { source_ = std::move(source); }
    void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
    bool SceneExists(const std::string& name) const;
    /// Lists the names the source knows, for `Scenes::Exists`.
    void SetSceneLister(std::function<bool(const std::string&)> exists) {
        exists_ = std::move(exists);
    }

    /// Asks for `name` at the start of the next frame.
    void RequestLoad(const std::string& name);
    /// Loads `name` now (start-up, tests). Returns false, logging why, when it cannot.
    bool LoadNow(const std::string& name);
    const std::optional<std::string>& pendingLoad() const { return pending_; }

    /// One frame of `realSeconds` real time (the headless runner passes 1/60).
    void Frame(double realSeconds);

    Scene* scene() const { return scene_.get(); }

    /// Closes the current scene and puts every static back to its initial value, as a
    /// fresh start of the app would.
    static void Restart();

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    bool Apply(const std::string& name);
    /// Tells the systems the current scene is going, then frees it.
    void CloseScene();

    std::vector<std::shared_ptr<EngineSystem>> systems_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pending_;
    SceneSource source_;
    std::function<bool(const std::string&)> exists_;
    std::unordered_map<std::string, std::function<void(Scene&)>> builders_;
    double physicsBacklog_ = 0;
    FrameStages stages_;
    bool quitRequested_ = false;
    App* previous_ = nullptr;
};

/// What game code calls to change scenes.
class Scenes {
public:
    /// Loads `name` at the start of the next frame. Only names of [A-Za-z0-9_]+ are taken;
    /// anything else is an error in the log, never a path.
    static void Load(const std::string& name);
    static bool Exists(const std::string& name);
    static bool ValidName(const std::string& name);
    /// The scene running now; null when none is.
    static Scene* Active();
};

}  // namespace eng
