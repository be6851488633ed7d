#include "app/setup.h"

#include "game/game.h"

namespace karanlik {
std::unique_ptr<eng::App> MakeGameApp() {
    game::RegisterComponents();
    return std::make_unique<eng::App>();
}
}  // namespace karanlik
