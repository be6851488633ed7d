/*
 * Averages where a frame's time goes and prints it in a box. Each recorded frame is added to a
 * running sum; once that sum spans the window, it replaces the shown sum and a new one starts. The
 * text is built from the shown sum alone, so its figures hold still between windows. Nothing is
 * recorded or drawn while hidden.
 */
#include "render/frame_stats.h"

#include <cstdio>

#include "engine/ui/rect.h"
#include "render/ui_renderer.h"

namespace render {
namespace {
constexpr double kWindowMs = 500.0;
}  // namespace

void FrameStats::Toggle(eng::App& app) {
    shown_ = !shown_;
    app.measureStages = shown_;
    // Both sums are cleared, so a reopened display reads "fps --" until its first window fills,
    // not averages from before it was hidden.
    running_ = shownSum_ = Sum{};
}

void FrameStats::Record(const eng::FrameStages& s, double renderMs, double frameMs) {
    if (!shown_) return;
    eng::FrameStages& t = running_.stages;
    t.load += s.load;
    t.input += s.input;
    t.physics += s.physics;
    t.update += s.update;
    t.nav += s.nav;
    t.end += s.end;
    t.steps += s.steps;
    running_.render += renderMs;
    running_.frame += frameMs;
    ++running_.frames;
    // The window closes on summed frame time, not a frame count: frames of 20 ms close it at the
    // 25th, giving 1000 * 25 / 500 = 50 fps.
    if (running_.frame >= kWindowMs) {
        shownSum_ = running_;
        running_ = Sum{};
    }
}

std::string FrameStats::Text() const {
    const Sum& s = shownSum_;
    if (s.frames == 0) return "fps --";
    const double n = s.frames;
    const eng::FrameStages& t = s.stages;
    // Steps are a count, so they stay out of this sum; the wait is what the frame time has beyond
    // it, held at 0 or above.
    const double work = t.load + t.input + t.physics + t.update + t.nav + t.end + s.render;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "fps %.0f  frame %.2f ms\n"
                  "input %.2f  physics %.2f (%.1f steps)\n"
                  "update %.2f  nav %.2f  end %.2f\n"
                  "render %.2f  load %.2f  wait %.2f",
                  1000.0 * n / s.frame, s.frame / n, t.input / n, t.physics / n, t.steps / n,
                  t.update / n, t.nav / n, t.end / n, s.render / n, t.load / n,
                  (s.frame - work) / n > 0 ? (s.frame - work) / n : 0.0);
    return buf;
}

void FrameStats::Draw(UiRenderer& ui) const {
    if (!shown_) return;
    const eng::Rect full = eng::CanvasSpace::Full();
    // Top centre: the corners hold the level's counters (keys, brooms) and the battery bars.
    const eng::Rect box{full.x + (full.w - 460) * 0.5f, full.y + 8, 460, 108};
    ui.Fill(box, {0.0f, 0.0f, 0.0f, 0.6f});
    ui.Text({box.x + 8, box.y + 6, box.w - 16, box.h - 12}, Text(), 20, {0.85f, 0.95f, 0.7f, 1.0f},
            TextAlign::Left, TextVAlign::Top);
}

}  // namespace render
