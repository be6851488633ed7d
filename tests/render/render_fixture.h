#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app.h"
#include "engine/ui/rect.h"
#include "render/front_end.h"
#include "render/run_window.h"
#include "render/test_room.h"
#include "tests/render/sdl_events.h"

namespace render {

/// A window with its renderers, and an App; skips the test when no display can be opened.
///
/// Window tests share one display, where a window opening for another test takes the focus
/// from ours at any moment, and a level pauses when it loses the focus. So the fixture drops
/// every focus loss but those a test sends itself, marked with `kTestFocusLoss` in `data1`.
class WindowFixture : public ::testing::Test {
protected:
    static constexpr Sint32 kTestFocusLoss = 0x6b61;

    void SetUp() override {
        if (!WindowAvailable()) GTEST_SKIP() << "no display (run under scripts/with-xvfb.sh)";
        front_ = std::make_unique<FrontEnd>();
        std::string error;
        if (!front_->Open(1280, 720, error)) GTEST_SKIP() << "cannot open a window: " << error;
        SDL_SetEventFilter(OnlyTestFocusLosses, nullptr);
        app_ = std::make_unique<eng::App>();
        app_->RegisterScene("room", TestRoom::Build);
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        app_.reset();
        front_.reset();
    }

    static int OnlyTestFocusLosses(void*, SDL_Event* e) {
        if (e->type != SDL_WINDOWEVENT) return 1;
        const bool loss = e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                          e->window.event == SDL_WINDOWEVENT_MINIMIZED;
        return !loss || e->window.data1 == kTestFocusLoss;
    }

    /// Runs `frames` frames of 1/60 s and returns the last one as drawn.
    RgbaImage Run(int frames, int quality = 2) {
        for (int i = 0; i < frames; ++i) {
            front_->PollEvents();
            app_->Frame(1.0 / 60.0);
            front_->Draw(app_->scene(), quality);
        }
        return front_->Capture();
    }

    /// Runs `frames` frames as the game does, the player's input routed to it.
    void Advance(int frames, int quality) {
        for (int i = 0; i < frames; ++i) {
            front_->PollEvents();
            front_->RouteInput(*app_);
            app_->Frame(1.0 / 60.0);
            front_->Draw(app_->scene(), quality);
        }
    }
    /// As Advance, and returns the last frame as drawn.
    RgbaImage Step(int frames) {
        Advance(frames, 2);
        return front_->Capture();
    }

    /// Presses and releases the left mouse button over a point of the canvas, through SDL
    /// like a player, a frame for each.
    void ClickAt(glm::vec2 canvas) {
        const glm::vec2 p = eng::CanvasSpace::CanvasToScreen(canvas);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e = sdl_events::Button(type, static_cast<int>(p.x), static_cast<int>(p.y));
            SDL_PushEvent(&e);
            Step(1);
        }
    }

    /// Mean brightness (0..255) of a rectangle of the image.
    static double Brightness(const RgbaImage& img, int x0, int y0, int x1, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }

    std::unique_ptr<FrontEnd> front_;
    std::unique_ptr<eng::App> app_;
};

}  // namespace render
