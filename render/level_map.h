#pragma once
#include <string>

namespace eng {
class App;
}

namespace render {

/// What `karanlik map` draws.
struct MapOptions {
    /// The largest map: its picture is held about four times over (the window's buffer, the
    /// read-back, its rows turned, the PNG's), 256 MB at 4096, within the 1 GB the game allows
    /// itself with its window and level.
    static constexpr int kMaxSize = 4096;
    static constexpr int kMinSize = 64;
    std::string scene;  ///< the level, as scenes/NAME.json
    std::string file;   ///< the PNG to write
    int size = 1024;    ///< pixels along the level's longer side [Limit: kMinSize … kMaxSize]
};

/// Draws a level from straight above into a PNG, for level designers: a parallel view over
/// everything the level draws, lit so its layout reads (a strong ambient and the lamps; no
/// fog, no flashlight, no HUD). What hangs above head height (ceilings, the lamps' fittings)
/// is left out, so the rooms and corridors show. Draws offscreen in a hidden window, so it
/// needs a display (an Xvfb will do). Returns the exit status: 0 written, 1 when there is no
/// display, no such scene or the file cannot be written; the reason goes to stderr.
int DrawLevelMap(eng::App& app, const MapOptions& options);

}  // namespace render
