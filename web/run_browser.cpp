#include "web/run_browser.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/quality.h"
#include "engine/platform/rewarded_ads.h"
#include "render/front_end.h"
#include "render/window_audio.h"
#include "web/browser_store.h"

namespace render::web {
namespace {

// A phone's screen may have three or more pixels per CSS pixel; drawing them all would cost
// the frame rate, so the canvas has at most this many.
constexpr double kMaxPixelRatio = 2.0;
// After a stall (a tab hidden, a long load) the game steps at most this far at once.
constexpr double kMaxStep = 0.1;

struct BrowserRun {
    eng::App* app = nullptr;
    FrontEnd front;
    std::shared_ptr<WindowAudio> audio;
    double lastMs = 0;  // the previous frame's time; 0 until the first frame
    bool drawn = false;
};

BrowserRun* g_run = nullptr;

// JavaScript, which the C++ style would break:

// clang-format off
EM_JS(void, ShowFailure, (const char* message), {
    if (Module.karanlikFailed) Module.karanlikFailed(UTF8ToString(message));
});
// clang-format on

// The first frame is on screen: the page drops its loading view, and tests know the menu drew.
// JavaScript, which the C++ style would break:
// clang-format off
EM_JS(void, AnnounceFirstFrame, (), {
    console.log('karanlik: first frame drawn');
    if (Module.karanlikFirstFrame) Module.karanlikFirstFrame();
});
// clang-format on

// The canvas's pixels follow its size on the page times the device's pixel ratio (capped).
// SDL keeps the window at the page size, so pointer positions are scaled as on a high-DPI
// desktop.
void FitCanvas() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssW < 1 || cssH < 1)
        return;
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const int w = static_cast<int>(std::lround(cssW * ratio));
    const int h = static_cast<int>(std::lround(cssH * ratio));
    int haveW = 0, haveH = 0;
    emscripten_get_canvas_element_size("#canvas", &haveW, &haveH);
    if (w != haveW || h != haveH) emscripten_set_canvas_element_size("#canvas", w, h);
}

void Frame() {
    BrowserRun& run = *g_run;
    FitCanvas();
    run.front.PollEvents();
    const double now = emscripten_get_now();
    const double dt =
        run.lastMs > 0 ? std::clamp((now - run.lastMs) / 1000.0, 0.0, kMaxStep) : 1.0 / 60.0;
    run.lastMs = now;
    run.front.RouteInput(*run.app);
    run.app->Frame(dt);
    run.front.Draw(run.app->scene(), eng::Quality::Level());
    run.front.Present();
    if (!run.drawn) {
        run.drawn = true;
        AnnounceFirstFrame();
    }
    // A quit in the browser only saves: the page stays, as a phone's app would.
    if (run.app->quitRequested()) {
        FlushStore();
        emscripten_cancel_main_loop();
        return;
    }
    FlushStoreIfChanged();
}

// A hidden tab gets no animation frames; the game stands still and, on its return, goes on
// from where it stood rather than catching up the time away.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!g_run) return EM_FALSE;
    if (e->hidden) {
        emscripten_pause_main_loop();
    } else {
        g_run->lastMs = 0;
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

}  // namespace

bool RunBrowser(eng::App& app) {
    static BrowserRun run;
    run.app = &app;
    // The canvas's resolution is set here, capped; SDL's own high-DPI scaling would not cap it.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    std::string error;
    if (!run.front.Open(1280, 720, error)) {
        eng::Log::Error("page: ", error);
        ShowFailure(error.c_str());
        return false;
    }
    eng::SimulatedAds::Instance().SetWindowed(true);
    run.audio = std::make_shared<WindowAudio>();
    if (run.audio->Open(error)) {
        app.AddSystem(run.audio);
        eng::Audio::SetBackend(run.audio);
    } else {
        eng::Log::Warning("sound: ", error, "; playing silently");
        run.audio.reset();
    }
    if (!app.scene() && !app.LoadNow("menu")) {
        ShowFailure("the menu could not be loaded");
        return false;
    }
    g_run = &run;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // 0 frames per second: the browser's animation frame paces the loop.
    emscripten_set_main_loop(Frame, 0, 0);
    return true;
}

}  // namespace render::web
