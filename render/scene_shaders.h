#pragma once

namespace karanlik::glsl {

/// GLSL pieces the renderer's shaders share, written once and put together when a program is
/// built (each after the program's `#version` line).

/// A vertex shader: one triangle over the whole screen, on the far plane, from gl_VertexID
/// alone (draw three vertices with an empty vertex array). `vUv` runs 0..1 across the screen.
extern const char* const kFullscreenVertex;

/// `float Hash(vec2 p)`: a cheap hash of a pixel position to 0..1, for grain and static.
extern const char* const kHash;

/// `vec3 Film(vec3 c, vec2 pixel, vec2 viewport, float seed, float grain)`: colour `c` of the
/// pixel at `pixel` (gl_FragCoord.xy) of a `viewport`-sized picture under the camera's vignette
/// and film grain; `seed` moves the grain each frame. Needs kHash.
extern const char* const kFilm;

/// The depth-only passes' vertex shader body (shadow map, pre-pass), after a `#version` line:
/// the placement from `uniform mat4 uModel`, or per copy from attribute 4 when INSTANCED is
/// defined. It places each vertex exactly as the colour pass does, so both passes agree on
/// every pixel's depth.
extern const char* const kDepthVertex;

/// A fragment shader that writes nothing: the depth-only passes (shadow map, pre-pass).
extern const char* const kDepthOnlyFragment;

}  // namespace karanlik::glsl
