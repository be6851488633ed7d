#pragma once
#include <cstdint>

namespace eng {

/// Frame time. Read once per frame by the engine, so every component sees the same clock.
class Time {
public:
    /// Engine-wide time scale: 1 normally, 0 freezes physics, sequences and countdowns.
    inline static float scale = 1.0f;
    /// Length of one physics step in scaled seconds.
    static constexpr float fixedDelta = 0.02f;
    /// Most physics steps one frame may run; the rest of the backlog is dropped.
    static constexpr int maxStepsPerFrame = 8;
    /// Longest real frame the game accounts for; a hitch longer than this is cut.
    static constexpr float maxDelta = 1.0f / 3.0f;

    /// This frame's duration (real, capped at 1/3 s) times `scale`; the fixed step inside
    /// physics steps.
    static float delta();
    /// This frame's real duration, capped, unscaled.
    static float unscaledDelta();
    /// Scaled seconds since the current scene started.
    static double time();
    /// Real seconds since the app started.
    static double unscaledTime();
    /// Frames since the app started.
    static int64_t frameCount();

    /// Frame rate the front end paces to; 0 means the display's own rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Engine side.
    static void BeginFrame(double realSeconds);
    static void ResetSceneTime();
    static void SetInPhysicsStep(bool inStep);
    /// Back to a freshly started app (tests, App::Restart).
    static void Reset();
};

}  // namespace eng
