/*
 * Keeps the game clock in one static state: BeginFrame advances it from the real frame length, and
 * the getters return the same values until the next frame.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace eng {
namespace {
struct TimeState {
    float realDelta = 0;
    float scaledDelta = 0;
    double sceneTime = 0;
    double unscaledTime = 0;
    int64_t frames = 0;
    int targetFps = 60;
    bool inPhysics = false;
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

// Code shared by frame and physics hooks can multiply by delta() in both.
float Time::delta() { return S().inPhysics ? fixedDelta : S().scaledDelta; }
float Time::unscaledDelta() { return S().realDelta; }
double Time::time() { return S().sceneTime; }
double Time::unscaledTime() { return S().unscaledTime; }
int64_t Time::frameCount() { return S().frames; }
int Time::targetFrameRate() { return S().targetFps; }
void Time::SetTargetFrameRate(int fps) { S().targetFps = std::max(0, fps); }

void Time::BeginFrame(double realSeconds) {
    auto& s = S();
    // A 0.5 s hitch counts as 1/3 s and a negative length as 0.
    s.realDelta = static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(maxDelta)));
    s.scaledDelta = s.realDelta * std::max(0.0f, scale);
    s.sceneTime += s.scaledDelta;
    s.unscaledTime += s.realDelta;
    ++s.frames;
}

// Unscaled time and the frame count run on across scenes.
void Time::ResetSceneTime() { S().sceneTime = 0; }
void Time::SetInPhysicsStep(bool inStep) { S().inPhysics = inStep; }

void Time::Reset() {
    S() = TimeState{};
    scale = 1.0f;
}

}  // namespace eng
