#pragma once

namespace karanlik {

/// What one engine quality level (0..3) renders: the 3D scene's resolution as a share of the
/// window, how far anything is drawn, and how many lamps light a pixel at once.
struct QualityProfile {
    float resolutionScale = 1.0f;  ///< 0..1 of the window's pixels, per axis
    float drawDistance = 60.0f;    ///< metres; farther objects are not drawn, fog closes in
    int maxLights = 8;             ///< point lights per frame, nearest first

    /// The profile for `level`; levels outside 0..3 are clamped.
    static QualityProfile ForLevel(int level);
};

}  // namespace karanlik
