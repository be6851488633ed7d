#include "app/setup.h"

#include "engine/audio/audio.h"
#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/stanza.h"
#include "engine/physics/tap_system.h"
#include "engine/platform/platform.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui.h"
#include "game/game.h"

namespace karanlik {
std::unique_ptr<eng::App> MakeGameApp() {
    eng::RegisterEngineComponents();
    game::RegisterComponents();
    eng::SceneLoader::RegisterStanza("collider", eng::LoadColliderStanza);
    eng::SceneLoader::RegisterStanza("body", eng::LoadBodyStanza);
    auto app = std::make_unique<eng::App>();
    app->SetSceneSource(eng::MakeSceneSource());
    app->SetSceneLister(eng::MakeSceneLister());
    // Order matters within a step: input first, then the UI takes the presses that land on
    // widgets, and only the rest can tap the world.
    app->AddSystem(std::make_shared<eng::InputSystem>());
    app->AddSystem(std::make_shared<eng::UiSystem>());
    app->AddSystem(std::make_shared<eng::TapSystem>());
    app->AddSystem(std::make_shared<eng::PhysicsSystem>());
    app->AddSystem(std::make_shared<eng::NavigationSystem>());
    app->AddSystem(std::make_shared<eng::AudioSystem>());
    app->AddSystem(std::make_shared<eng::PlatformPump>());
    return app;
}
}  // namespace karanlik
