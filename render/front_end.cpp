/*
 * Ties the window, input and renderers together for the main loop. PollEvents turns SDL events
 * into window changes and queued input, RouteInput hands that input to the ad overlay, the engine
 * and the controls, and Draw renders the scene, then the UI, then the gamma pass. Open must
 * succeed before Draw, since it creates the renderers Draw uses. The F3 key and the close request
 * are kept as flags between calls.
 */
#include "render/front_end.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>

#include "engine/core/app.h"
#include "engine/core/camera.h"
#include "engine/core/free_camera.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/view_settings.h"
#include "render/level_cards.h"
#include "render/passes.h"
#include "render/pointer_capture.h"

namespace render {

FrontEnd::FrontEnd() = default;

FrontEnd::~FrontEnd() {
    // GL objects go before the context that owns them.
    gamma_.reset();
    ui_.reset();
    scene_.reset();
    // Held by value, so it is emptied by assignment; the scene and UI renderers built on it are
    // already gone.
    pictures_ = PictureCache();
    text_.reset();
}

// Returns false as soon as the window or a renderer fails, with `error` passed to each for the
// reason. Gamepads that fail to start only log a warning.
bool FrontEnd::Open(int width, int height, std::string& error) {
    if (!window_.Open("Karanlık", width, height, error)) return false;
    text_ = std::make_unique<TextCache>();
    scene_ = std::make_unique<SceneRenderer>(*text_, pictures_);
    ui_ = std::make_unique<UiRenderer>(*text_, pictures_);
    gamma_ = std::make_unique<GammaPass>();
    if (!scene_->Init(error) || !ui_->Init(error) || !gamma_->Init(error)) return false;
    window_.SetFullscreen(eng::ViewSettings::fullscreen != 0);
    SyncScreenSize();
    if (std::string why; !input_.StartGamepads(why))
        eng::Log::Warning("gamepads: ", why, "; playing without them");
    return true;
}

// A zero size leaves the last good one in place, so layout and aspect sums never see an empty
// screen.
void FrontEnd::SyncScreenSize() {
    const int w = window_.width(), h = window_.height();
    if (w > 0 && h > 0) {
        eng::Screen::width = w;
        eng::Screen::height = h;
    }
}

bool FrontEnd::PollEvents() {
    // The settings page may have switched it since the last frame.
    window_.SetFullscreen(eng::ViewSettings::fullscreen != 0);
    const auto remember = [this] {
        eng::ViewSettings::SaveWindow(window_.windowWidth(), window_.windowHeight(),
                                      window_.fullscreen());
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Nothing clears this again: the rest of the queue is still handled, and this and
                // later polls return false.
                closed_ = true;
                break;
            case SDL_KEYDOWN:
                // Only noted here, because the toggle needs the app, which RouteInput is given.
                // Key repeats are skipped, so holding the key doesn't flicker the display.
                if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) statsKey_ = true;
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    window_.ToggleFullscreen();
                    remember();
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SyncScreenSize();
                    remember();
                }
                break;
            default:
                break;
        }
        // Worked out after the switch, so a resize or F11 counts for the same event's pointer
        // position. A width() of 2560 over a windowWidth() of 1280 gives a scale of 2; a zero
        // window size keeps the previous scale rather than dividing by it.
        const int ww = window_.windowWidth(), wh = window_.windowHeight();
        if (ww > 0 && wh > 0)
            input_.SetPointerScale({static_cast<float>(window_.width()) / static_cast<float>(ww),
                                    static_cast<float>(window_.height()) / static_cast<float>(wh)});
        input_.Handle(e, window_.width(), window_.height());
    }
    return !closed_;
}

void FrontEnd::RouteInput(eng::App& app) {
    eng::Scene* scene = app.scene();
    if (std::exchange(statsKey_, false)) stats_.Toggle(app);
    std::vector<eng::InputEvent> events = input_.TakeEvents();
    // Filtered before the engine is fed, so the overlay has first say over the events.
    ad_.Filter(events);
    for (const eng::InputEvent& e : events) eng::Input::Feed(e);
    const bool adShown = AdOverlay::Active();
    const glm::vec2 look = input_.TakeLook();
    // No pointer moves, but the mouse is the input in use, and a free camera turns by it.
    if (look != glm::vec2(0.0f) && !adShown) eng::Input::MouseLook(look);
    controls_.Apply(scene, adShown ? glm::vec2(0.0f) : input_.move(),
                    adShown ? glm::vec2(0.0f) : look);
    // The overlay frees the mouse whatever the scene wants. With neither overlay nor scene, the
    // capture stays as it was.
    if (adShown)
        SetMouseCaptured(false);
    else if (scene)
        SetMouseCaptured(!PointerCapture::PanelNeedsPointer(*scene));
}

void FrontEnd::SetMouseCaptured(bool captured) {
    // RouteInput asks on each call; SDL's mode is switched only on a change, together with the
    // input's own flag.
    if (captured == input_.captured()) return;
    input_.SetCaptured(captured);
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void FrontEnd::Draw(eng::Scene* scene, int qualityLevel) {
    SyncScreenSize();
    // A card is also capped by these: at 1280 × 720 its size is at most 720.
    const int w = window_.width(), h = window_.height();
    // A level card the UI asked for is drawn before the frame that shows it, one a frame, so
    // a page of cards opens at once and fills in.
    if (const std::string card = pictures_.NextPending(); !card.empty())
        pictures_.Fulfil(card, LevelCards::Render(LevelCards::SceneOf(card), *scene_,
                                                  std::min({LevelCards::kSize, w, h})));
    scene_->SetQuality(qualityLevel);
    scene_->Render(scene, w, h);
    // A free camera only looks: nothing to aim at.
    const eng::Camera* eye = scene ? eng::Camera::Main(*scene) : nullptr;
    const bool flying = eye && eye->object().GetComponent<eng::FreeCamera>();
    DrawUiPass(*ui_, scene, w, h, input_.captured() && !AdOverlay::Active() && !flying);
    stats_.Draw(*ui_);
    // Comes after the scene, UI and stats, so the correction covers them all alike.
    gamma_->Apply(eng::ViewSettings::Gamma(), w, h);
    text_->EndFrame();
}

}  // namespace render
