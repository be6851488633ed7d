#pragma once
#include <string>

#include "engine/core/app.h"

namespace render {

class UiRenderer;

/// The frame-time display, for players and developers: F3 shows or hides, in a box over
/// everything, at the top centre clear of the level's counters, the frames per second and the
/// milliseconds a frame spends in each stage (input, physics, update, navigation, render and the
/// wait for the next frame), averaged over half a second so the figures can be read.
class FrameStats {
public:
    bool shown() const { return shown_; }
    /// Shows or hides the display; while it shows, the app times its stages.
    void Toggle(eng::App& app);
    /// Adds one frame: the app's stages, the milliseconds spent drawing it and the whole
    /// frame's milliseconds (from the start of this frame to the start of the next).
    void Record(const eng::FrameStages& stages, double renderMs, double frameMs);
    /// The lines shown, as of the last half second.
    std::string Text() const;
    /// Draws the display when shown; call after the canvas.
    void Draw(UiRenderer& ui) const;

private:
    struct Sum {
        eng::FrameStages stages;
        double render = 0, frame = 0;
        int frames = 0;
    };
    bool shown_ = false;
    Sum running_;   // the half second being summed
    Sum shownSum_;  // the last whole half second
};

}  // namespace render
