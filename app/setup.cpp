#include "app/setup.h"

#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/tap_system.h"
#include "game/game.h"

namespace karanlik {
std::unique_ptr<eng::App> MakeGameApp() {
    game::RegisterComponents();
    auto app = std::make_unique<eng::App>();
    // Order matters within a step: input first; the UI system goes between input and taps,
    // so a press a widget takes never taps.
    app->AddSystem(std::make_shared<eng::InputSystem>());
    app->AddSystem(std::make_shared<eng::TapSystem>());
    app->AddSystem(std::make_shared<eng::PhysicsSystem>());
    app->AddSystem(std::make_shared<eng::NavigationSystem>());
    return app;
}
}  // namespace karanlik
