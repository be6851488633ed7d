#pragma once

namespace render {

/// What one engine quality level (0..3) renders: the 3D scene's resolution as a share of the
/// window, how far anything is drawn, how many lamps light a pixel at once, the flashlight's
/// shadow, texture filtering and the screen effects. Low stays fast on a software renderer;
/// each level up adds something a player can see.
struct QualityProfile {
    float resolutionScale = 1.0f;  ///< 0..1 of the window's pixels, per axis
    float drawDistance = 60.0f;    ///< metres; farther objects are not drawn, fog closes in
    int maxLights = 8;             ///< point lights per frame, nearest first
    int shadowSize = 0;            ///< the flashlight's shadow map, pixels a side; 0 for none
    int shadowTaps = 1;            ///< shadow samples a pixel (softer edges with more)
    bool trilinear = true;         ///< blend between texture mip levels (else nearest level)
    float anisotropy = 1.0f;       ///< sharper textures seen at a glancing angle, 1 for off
    bool screenEffects = true;     ///< film grain, vignette and the creature's static
    bool relief = true;            ///< materials' relief (flat lighting when off)
    bool normalMaps = true;        ///< relief from a normal map: finer than from the height's
                                   ///< slope between pixels, for a second texture read

    /// The profile for `level`; levels outside 0..3 are clamped.
    static QualityProfile ForLevel(int level);
};

}  // namespace render
