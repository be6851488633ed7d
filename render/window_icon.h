#pragma once

struct SDL_Window;

namespace render {

/// Gives `window` the game's icon (the launcher's picture, built into the binary), so task
/// bars and window switchers show it. Does nothing, with a warning, if it cannot be read.
void SetWindowIcon(SDL_Window* window);

}  // namespace render
