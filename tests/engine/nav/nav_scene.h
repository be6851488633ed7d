#pragma once
// An app with navigation, as the navigation tests share it: a scene built in code is loaded and
// its first frame run, so its mesh is built and its agents are placed on it.
#include <functional>
#include <memory>

#include "engine/core/app.h"
#include "engine/nav/navigation_system.h"
#include "tests/fresh_start.h"

namespace nav_test {

class NavScene : public test_support::FreshEngine {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        FreshEngine::SetUp();
        app.AddSystem(std::make_shared<eng::NavigationSystem>());
    }
    eng::Scene& Load(std::function<void(eng::Scene&)> build) {
        app.RegisterScene("t", std::move(build));
        EXPECT_TRUE(app.LoadNow("t"));
        app.Frame(kFrame);
        return *app.scene();
    }
    eng::App app;
};

}  // namespace nav_test
