#pragma once

namespace eng {
class Scene;
}

namespace render {

/// A small scene built in code for looking at the renderer: a dark room with crates, the five
/// creature looks in a row (one pacing), a lamp, a sign, and a flashlight under the camera.
/// The window registers it as "render_test".
class TestRoom {
public:
    static void Build(eng::Scene& scene);
};

}  // namespace render
