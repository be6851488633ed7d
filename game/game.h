#pragma once

namespace game {
/// Registers every component class of the game with the engine's registry.
void RegisterComponents();
}  // namespace game
