#include "app/setup.h"

#include "engine/audio/audio.h"
#include "engine/platform/platform.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui.h"
#include "game/game.h"

namespace karanlik {
std::unique_ptr<eng::App> MakeGameApp() {
    eng::RegisterEngineComponents();
    game::RegisterComponents();
    auto app = std::make_unique<eng::App>();
    app->SetSceneSource(eng::MakeSceneSource());
    app->SetSceneLister(eng::MakeSceneLister());
    app->AddSystem(std::make_shared<eng::UiSystem>());
    app->AddSystem(std::make_shared<eng::AudioSystem>());
    app->AddSystem(std::make_shared<eng::PlatformPump>());
    return app;
}
}  // namespace karanlik
