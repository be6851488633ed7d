#pragma once
#include <functional>
#include <string>

namespace eng {
class App;
}

namespace render {

/// How `karanlik --window` runs.
struct WindowOptions {
    int width = 1280;  ///< window size in pixels at start
    int height = 720;
    /// Write the frame to this PNG after `frames` frames and exit (tests, README pictures).
    std::string screenshot;
    int frames = 0;  ///< frames to run; 0 runs until the window closes
    /// First scene; empty: "menu" when the game has it, else the renderer's test room.
    std::string scene;
    /// Quality level 0..3 to draw at; -1 follows the engine's setting.
    int quality = -1;
    /// Play script to run in the window; empty for none.
    std::string script;
    /// Runs the play script once the first scene is loaded, drawing every frame the script
    /// steps through `present`; returns the script's exit status (0: all passed). The window
    /// then runs on for `frames` frames (the screenshot is of the last one). Empty: no script.
    std::function<int(eng::App&, const std::function<void()>& present)> runScript;
    /// Called before every frame (the play-script runner's hook); returning false ends the
    /// run, as closing the window would.
    std::function<bool(eng::App&)> beforeFrame;
};

/// Opens the window and runs `app` in it until the window closes, the game quits, or the
/// screenshot is written. Returns the process exit code: 0, or 1 when the window cannot be
/// opened or the screenshot cannot be written (the reason goes to the log).
int RunWindow(const WindowOptions& options, eng::App& app);

/// True when a window can be opened here (a display exists).
bool WindowAvailable();
/// True when a display really answers (see Window::DisplayAnswers).
bool DisplayAnswers();

}  // namespace render
