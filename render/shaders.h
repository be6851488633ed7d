#pragma once
#include <initializer_list>
#include <string>

namespace render::glsl {

/// Every shader of the front end, in one place. The pieces carry no `#version` line: Source()
/// puts the one chosen in kVersion first, so a build for another GLSL dialect changes one line.

/// The `#version` line every program starts with.
extern const char* const kVersion;
/// A whole shader: kVersion, then `pieces` in order (#defines, shared functions, a body).
std::string Source(std::initializer_list<const char*> pieces);

/// A vertex shader: one triangle over the whole screen, on the far plane, from gl_VertexID
/// alone (draw three vertices with an empty vertex array). `vUv` runs 0..1 across the screen.
extern const char* const kFullscreenVertex;

/// `float Hash(vec2 p)`: a cheap hash of a pixel position to 0..1, for grain and static.
extern const char* const kHash;

/// `vec3 Film(vec3 c, vec2 pixel, vec2 viewport, float seed, float grain)`: colour `c` of the
/// pixel at `pixel` (gl_FragCoord.xy) of a `viewport`-sized picture under the camera's vignette
/// and film grain; `seed` moves the grain each frame. Needs kHash.
extern const char* const kFilm;

/// The depth-only passes' vertex shader (shadow map, pre-pass): the placement from
/// `uniform mat4 uModel`, or per copy from attribute 4 when INSTANCED is defined. It places
/// each vertex exactly as the colour pass does, so both passes agree on every pixel's depth.
extern const char* const kDepthVertex;

/// A fragment shader that writes nothing: the depth-only passes (shadow map, pre-pass).
extern const char* const kDepthOnlyFragment;

/// The scene's lit surfaces, a variant per set of #defines (EMISSIVE, TEXTURED, MATERIAL,
/// RELIEF, SPOT, SPILL, SHADOW, SOFT_SHADOW, SPECULAR, SCREEN_FX, INSTANCED, NORMAL_MAP and
/// LAMPS, the lamps' sum). The fragment shader needs kHash and kFilm before it.
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;

/// Where the scene drew nothing: its background under grain and vignette (after kFilm).
extern const char* const kBackdropFragment;

/// The screen pass over the scene's target: static, tearing, grain, vignette (after kFilm).
extern const char* const kPostFragment;

/// The UI's quads: placed in pixels, plain or pictured.
extern const char* const kUiVertex;
extern const char* const kUiPlainFragment;
extern const char* const kUiTexturedFragment;

/// The window's picture read back through the brightness curve (with kFullscreenVertex).
extern const char* const kGammaFragment;

}  // namespace render::glsl
