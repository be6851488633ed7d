#pragma once
// The engine as a fresh start of the app finds it, for test programs whose tests share one
// process and so its globals.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "game/game.h"

namespace test_support {

/// Statics back at their first values, an empty save store, the clocks at zero, no key or
/// pointer held, and no log lines left from the last test; with `withGameComponents`, the
/// game's components registered as well, as the game's binary has them. The history is cleared
/// last so that nothing the resets themselves say is taken for the test's own.
inline void FreshStart(bool withGameComponents = false) {
    eng::App::Restart();
    if (withGameComponents) game::RegisterComponents();
    eng::Prefs::OpenInMemory();
    eng::Time::Reset();
    eng::Input::Reset();
    eng::Log::ClearHistory();
}

/// A fresh start with the game's components registered.
inline void FreshGameStart() { FreshStart(true); }

/// A test that starts on a fresh engine. A fixture that overrides SetUp calls this one's from
/// its own.
class FreshEngine : public ::testing::Test {
protected:
    void SetUp() override { FreshStart(); }
};

/// A test that starts on a fresh engine with the game's components registered.
class FreshGame : public ::testing::Test {
protected:
    void SetUp() override { FreshGameStart(); }
};

}  // namespace test_support
