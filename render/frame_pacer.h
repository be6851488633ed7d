#pragma once
#include <chrono>

namespace render {

/// Holds the loop to a target frame rate: `Wait` sleeps until the next frame is due. A late
/// frame starts the schedule afresh rather than racing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// Frames per second to hold; 0 or less waits for nothing.
    void SetTarget(int fps);
    int target() const { return fps_; }
    /// Sleeps until the next frame is due, then returns the real seconds since the last call.
    double Wait();

private:
    int fps_ = 0;
    Clock::time_point last_ = Clock::now();
    Clock::time_point next_ = Clock::now();
};

}  // namespace render
