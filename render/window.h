#pragma once
#include <string>

#include "render/png_file.h"

struct SDL_Window;

namespace render {

/// The game's SDL2 window with its OpenGL 3.3 core context (through libepoxy). Resizable;
/// `ToggleFullscreen` switches to the desktop's resolution and back.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Opens the window; false with the reason in `error` (no display, no GL 3.3). A hidden
    /// one is never shown: only its GL context is used (pictures drawn offscreen).
    bool Open(const std::string& title, int width, int height, std::string& error,
              bool hidden = false);
    bool isOpen() const { return window_ != nullptr; }

    void ToggleFullscreen();
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    /// The window's size in screen coordinates (what the desktop calls its size; SDL's
    /// mouse positions are in these), against `width()`/`height()` in drawable pixels.
    int windowWidth() const;
    int windowHeight() const;
    /// Shows the frame drawn since the last call.
    void Swap();
    /// Asks the driver to wait for the display's refresh on Swap; false when it cannot.
    bool SetVsync(bool on);

    /// The drawable size in pixels (larger than the window size on high-DPI screens).
    int width() const;
    int height() const;
    SDL_Window* sdl() const { return window_; }

    /// The default framebuffer as drawn so far this frame, rows top to bottom.
    RgbaImage ReadPixels() const;

    /// True when SDL can reach a display (an X11 or Wayland session, or an Xvfb).
    static bool DisplayAvailable();
    /// True when SDL's video, started for a moment, reaches a display that draws (a DISPLAY
    /// whose server answers), not a driver that draws nowhere.
    static bool DisplayAnswers();

private:
    void FitUsableArea();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    int restoreW_ = 0, restoreH_ = 0;  // the windowed size to come back to from fullscreen
    bool sdlStarted_ = false;
};

}  // namespace render
