#include "render/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/window_icon.h"

// Leak reports of the GL driver name the driver. Mesa frees some of its own memory only
// when it is unloaded, which would otherwise leave leak reports with no module to name.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its exact C name. Each line is a pattern matched
    // against the module, function and source file names in a leak's stack.
    return "leak:_dri.so\nleak:libLLVM\nleak:libGLX_mesa\nleak:libgallium\nleak:libglapi\n"
           "leak:libX11\nleak:libxcb\nleak:libdbus\nleak:libSDL2\n";
}

namespace render {
namespace {

#ifdef __EMSCRIPTEN__
// The browser loads no driver libraries.
void PinDriverLibraries() {}
#else
// Keeps the loaded GL driver libraries in memory to the end of the process.
void PinDriverLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"_dri.so", "libLLVM", "libgallium", "libGLX_mesa", "libglapi"})
                if (name.find(part) != std::string::npos) {
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}
#endif

// Without a reachable display SDL falls back to a driver that draws nowhere: a window nobody
// can see, running until killed. Only a caller who asked for such a driver gets it.
bool DrawsNowhere() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (!asked || !*asked) &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

bool Window::DisplayAnswers() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool answers = !DrawsNowhere();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return answers;
}

bool Window::DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver)
        return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

Window::~Window() {
    // Reverse order of creation: the context goes before its window, and both before the video
    // subsystem. Each step has its own check, so a half finished Open is cleaned up too.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const std::string& title, int width, int height, std::string& error,
                  bool hidden) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    if (DrawsNowhere()) {
        error =
            "no display to open a window on (DISPLAY or WAYLAND_DISPLAY unset, or no server "
            "answers there); play headless with --headless";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0; the shaders are translated where they are compiled.
    constexpr int kMinor = 0, kProfile = SDL_GL_CONTEXT_PROFILE_ES, kNeeded = 30;
    const char* const kContextName = "WebGL 2 (OpenGL ES 3.0) context";
    const char* const kVersionName = "WebGL 2 (OpenGL ES 3.0)";
#else
    constexpr int kMinor = 3, kProfile = SDL_GL_CONTEXT_PROFILE_CORE, kNeeded = 33;
    const char* const kContextName = "OpenGL 3.3 core context";
    const char* const kVersionName = "OpenGL 3.3";
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kProfile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (hidden ? SDL_WINDOW_HIDDEN : 0));
    if (!window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    SetWindowIcon(window_);
    FitUsableArea();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string(kContextName) + ": " + SDL_GetError();
        return false;
    }
    PinDriverLibraries();
    if (epoxy_gl_version() < kNeeded) {
        error = std::string(kVersionName) + " is needed; the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    return true;
}

// A window that with its frame would not fit the desktop's usable area (the screen less its
// panels) is shrunk, keeping its shape, and centred: a 1280×720 window on a 720-pixel screen
// would otherwise hang its lower edge off the screen.
void Window::FitUsableArea() {
    SDL_Rect usable;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);  // 0s when unknown
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
    if (w <= 0 || h <= 0 || roomW <= 0 || roomH <= 0 || (w <= roomW && h <= roomH)) return;
    const double scale = std::min(static_cast<double>(roomW) / w, static_cast<double>(roomH) / h);
    SDL_SetWindowSize(window_, std::max(1, static_cast<int>(w * scale)),
                      std::max(1, static_cast<int>(h * scale)));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void Window::ToggleFullscreen() { SetFullscreen(!fullscreen_); }

void Window::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    fullscreen_ = on;
    if (on) SDL_GetWindowSize(window_, &restoreW_, &restoreH_);
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Left alone, the window can come back at the size it opened with rather than the one the
    // player dragged it to, and the drawn size with it.
    if (!on && restoreW_ > 0 && restoreH_ > 0) SDL_SetWindowSize(window_, restoreW_, restoreH_);
}

int Window::windowWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::windowHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// The swap interval belongs to the current GL context, so call this after Open.
bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

RgbaImage Window::ReadPixels() const {
    RgbaImage img;
    img.width = width();
    img.height = height();
    // An empty drawable returns the image without pixels.
    if (img.width <= 0 || img.height <= 0) return img;
    const size_t row = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(img.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The back buffer's contents are undefined after a swap.
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, as the size of `row` assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // In a 600 row image, row 0 is copied from GL row 599.
    img.pixels.resize(flipped.size());
    // GL rows run bottom to top.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.pixels[static_cast<size_t>(y) * row],
                    &flipped[static_cast<size_t>(img.height - 1 - y) * row], row);
    // Blending can leave any alpha in the framebuffer; the picture is made opaque.
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

}  // namespace render
