#include "game/game.h"

namespace game {
void RegisterComponents() {}
}  // namespace game
