/*
 * Passes the engine's input step to Input's static state, ignoring the scene.
 */
#include "engine/input/input_system.h"

#include "engine/input/input.h"

namespace eng {

void InputSystem::Input(Scene&) { Input::BeginFrame(); }

}  // namespace eng
