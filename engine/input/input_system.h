#pragma once
#include "engine/core/app.h"

namespace eng {

/// Frame step 2, first of all: the queued input events become this frame's state. Add it
/// to the App before the UI and tap systems.
class InputSystem : public EngineSystem {
public:
    void Input(Scene&) override;
};

}  // namespace eng
