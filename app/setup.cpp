#include "app/setup.h"

#include "engine/platform/platform.h"
#include "game/game.h"

namespace karanlik {
std::unique_ptr<eng::App> MakeGameApp() {
    game::RegisterComponents();
    auto app = std::make_unique<eng::App>();
    app->AddSystem(std::make_shared<eng::PlatformPump>());
    return app;
}
}  // namespace karanlik
