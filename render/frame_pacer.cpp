#include "render/frame_pacer.h"

#include <thread>

namespace render {

void FramePacer::SetTarget(int fps) {
    if (fps == fps_) return;
    fps_ = fps;
    next_ = Clock::now();
}

double FramePacer::Wait() {
    if (fps_ > 0) {
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
        next_ += period;
        auto now = Clock::now();
        if (next_ < now - period) next_ = now;  // too late to catch up: start afresh
        // Sleep most of the way, then spin the last millisecond: sleeps overshoot.
        if (next_ - now > std::chrono::milliseconds(2))
            std::this_thread::sleep_for(next_ - now - std::chrono::milliseconds(1));
        while (Clock::now() < next_) std::this_thread::yield();
    }
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace render
