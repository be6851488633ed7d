#pragma once
#include <memory>
#include <string>

#include "render/ad_overlay.h"
#include "render/desktop_controls.h"
#include "render/frame_stats.h"
#include "render/gamma_pass.h"
#include "render/input_mapper.h"
#include "render/picture_cache.h"
#include "render/png_file.h"
#include "render/scene_renderer.h"
#include "render/text_cache.h"
#include "render/ui_renderer.h"
#include "render/window.h"

namespace eng {
class App;
class Scene;
}  // namespace eng

namespace render {

/// The window and everything that draws into it, for one App: the scene, the UI canvas and
/// the crosshair. `RunWindow` drives it; tests and the benchmark drive it frame by frame.
class FrontEnd {
public:
    FrontEnd();
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    /// Opens the window and builds the renderers; false with `error` when it cannot.
    bool Open(int width, int height, std::string& error);

    /// Handles window events (close, resize, F11) and passes input to `input()`; follows the
    /// fullscreen setting and remembers the window's size and state in it. False once the
    /// window was closed.
    bool PollEvents();
    /// Feeds the input since the last call to the engine's input module, drives the shown
    /// joystick and look field from the keys and the captured mouse, and captures or frees
    /// the mouse by the PointerCapture rule. While a simulated ad is up, presses and keys go
    /// to it and the mouse is free. Call before `app.Frame`.
    void RouteInput(eng::App& app);
    /// Keeps the engine's screen size equal to the window's drawable size.
    void SyncScreenSize();
    /// Draws `scene` (may be null) and its UI into the back buffer, at quality `level`.
    void Draw(eng::Scene* scene, int qualityLevel);
    /// The back buffer as drawn by the last `Draw`.
    RgbaImage Capture() const { return window_.ReadPixels(); }
    void Present() { window_.Swap(); }

    /// Captures the mouse for looking (relative mode, hidden) or frees it.
    void SetMouseCaptured(bool captured);
    InputMapper& input() { return input_; }
    Window& window() { return window_; }
    SceneRenderer& scene() { return *scene_; }
    UiRenderer& ui() { return *ui_; }
    /// The frame-time display F3 toggles.
    FrameStats& stats() { return stats_; }

private:
    Window window_;
    std::unique_ptr<TextCache> text_;
    PictureCache pictures_;
    InputMapper input_;
    DesktopControls controls_;
    AdOverlay ad_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<GammaPass> gamma_;
    FrameStats stats_;
    bool statsKey_ = false;  // F3 went down since the last RouteInput
    bool closed_ = false;
};

}  // namespace render
