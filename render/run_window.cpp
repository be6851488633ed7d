/*
 * Opens the window, hooks up sound, loads a first scene if the app has none, runs the play script
 * if there is one, then loops over frames until something ends the run. A pass of the loop polls
 * events, waits for the pacer, routes input, steps the app, draws and presents; input is routed
 * before the step so that the step can act on it. Failures return 1 early, while a normal end
 * returns the script's status, or 0 without a script.
 */
#include "render/run_window.h"

#include <chrono>

#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/quality.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/platform/view_settings.h"
#include "render/frame_pacer.h"
#include "render/front_end.h"
#include "render/test_room.h"
#include "render/window_audio.h"

namespace render {
namespace {

constexpr const char* kTestRoom = "render_test";

// A scene named in the options is returned without a check that it exists; RunWindow relies on
// LoadNow's result for that.
std::string FirstScene(const WindowOptions& options, eng::App& app) {
    if (!options.scene.empty()) return options.scene;
    if (app.SceneExists("menu")) return "menu";
    return kTestRoom;
}

}  // namespace

bool WindowAvailable() { return Window::DisplayAvailable(); }
bool DisplayAnswers() { return Window::DisplayAnswers(); }

int RunWindow(const WindowOptions& options, eng::App& app) {
    if (!options.script.empty() && !options.runScript) {
        eng::Log::Error("window: cannot run ", options.script,
                        ": this build has no play-script runner for the window");
        return 1;
    }
    FrontEnd front;
    std::string error;
    if (!front.Open(options.width, options.height, error)) {
        eng::Log::Error("window: ", error);
        return 1;
    }
    // A shown ad plays for its 5 s on screen, where the player can also close it.
    eng::SimulatedAds::Instance().SetWindowed(true);
    auto audio = std::make_shared<WindowAudio>();
    if (audio->Open(error)) {
        app.AddSystem(audio);
        eng::Audio::SetBackend(audio);
    } else {
        eng::Log::Warning("sound: ", error, "; playing silently");
        // From here on a null `audio` means silence: it was neither added to the app nor made the
        // backend.
        audio.reset();
    }
    // The device goes with this function; later plays are recorded again.
    struct BackendReset {
        // Declared after `audio` and `front`, so it is destroyed before them, and on the early
        // returns below as well.
        ~BackendReset() { eng::Audio::SetBackend(nullptr); }
    } backendReset;
    if (!app.SceneExists(kTestRoom)) app.RegisterScene(kTestRoom, TestRoom::Build);
    // An app that arrives with a scene keeps it, and options.scene is then not looked at.
    if (!app.scene()) {
        const std::string first = FirstScene(options, app);
        if (!app.LoadNow(first)) return 1;
    }

    int status = 0;
    if (options.runScript) {
        const auto present = [&] {
            front.PollEvents();
            front.Draw(app.scene(), options.quality >= 0 ? options.quality : eng::Quality::Level());
            front.Present();
        };
        // The status is only kept for the end: the frame loop below runs even when the script
        // failed.
        status = options.runScript(app, present);
    }

    // A screenshot run is a test: fixed frame time and no pacing, so it is repeatable.
    const bool shooting = !options.screenshot.empty();
    // The picture is taken at frame `frames - 1`, so a screenshot run needs a real count: 0
    // becomes 1 and shoots frame 0, while 30 shoots frame 29.
    const int frames = shooting && options.frames <= 0 ? 1 : options.frames;
    FramePacer pacer;
    // Without a target frame rate the display's refresh paces frames, unless the player
    // turned vertical sync off; a target frame rate paces them itself.
    int vsync = -1;  // as last set: -1 not yet, 0 off, 1 on
    // With target 0 and vsync wanted, the pacer gets 0 if SetVsync succeeds and 60 if it fails, so
    // the loop is not left unpaced. With target 30, vsync goes off and the pacer gets 30. SetVsync
    // is called only when the wish changes; the initial -1 forces the first call.
    const auto pace = [&] {
        const int target = eng::Time::targetFrameRate();
        const int want = target <= 0 && eng::ViewSettings::vsyncOff == 0 ? 1 : 0;
        if (want != vsync) {
            vsync = want;
            const bool done = front.window().SetVsync(want == 1);
            pacer.SetTarget(target > 0 ? target : want == 1 && !done ? 60 : 0);
        } else if (target > 0) {
            pacer.SetTarget(target);
        }
    };
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart;  // for the frame-time display, while it shows
    for (int frame = 0; frames <= 0 || frame < frames; ++frame) {
        if (!front.PollEvents()) break;
        if (options.beforeFrame && !options.beforeFrame(app)) break;
        // Kept as is for screenshots, so 30 frames advance the game by half a second however long
        // they take to draw.
        double dt = 1.0 / 60.0;
        if (!shooting) {
            pace();
            dt = pacer.Wait();
        }
        front.RouteInput(app);
        app.Frame(dt);
        if (app.quitRequested()) break;
        const int quality = options.quality >= 0 ? options.quality : eng::Quality::Level();
        const Clock::time_point drawStart =
            front.stats().shown() ? Clock::now() : Clock::time_point{};
        front.Draw(app.scene(), quality);
        if (shooting && frame == frames - 1) {
            // Captured after Draw but before Present, since a buffer swap may leave the back
            // buffer's contents undefined.
            const RgbaImage image = front.Capture();
            if (!PngFile::Write(options.screenshot, image, error)) {
                eng::Log::Error("screenshot: ", error);
                return 1;
            }
            eng::Log::Info("screenshot written to ", options.screenshot, " after ", frames,
                           " frames");
        }
        front.Present();
        if (front.stats().shown()) {
            const auto now = std::chrono::steady_clock::now();
            const auto ms = [](auto d) {
                return std::chrono::duration<double, std::milli>(d).count();
            };
            // The first frame after the display comes on has no earlier time to measure from, so
            // it only sets frameStart. Frame time runs from one Present to the next, draw time
            // from before Draw to after Present.
            if (frameStart != Clock::time_point{})
                front.stats().Record(app.stages(), ms(now - drawStart), ms(now - frameStart));
            frameStart = now;
        } else {
            frameStart = {};
        }
    }
    return status;
}

}  // namespace render
