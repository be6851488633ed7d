#pragma once

namespace eng {

/// The graphics quality level, 0 (lowest) to 3. Global: it holds across scene loads. The
/// renderer maps it to resolution scale and draw distance.
class Quality {
public:
    static constexpr int kMaxLevel = 3;

    static int Level();
    /// Sets the level; a value outside 0–3 is an error in the log and changes nothing.
    static void Set(int level);
    /// The level configured in the settings, the one a fresh start begins with.
    static int Configured();
    /// Sets the configured level and the current one to it.
    static void SetConfigured(int level);
    /// Back to the configured level (a restart of the app).
    static void Reset();
};

}  // namespace eng
