/*
 * GLSL source text kept as constants. The two that start with a version line are whole shaders;
 * the others are pieces to join after one, with Hash ahead of Film, which calls it.
 */
#include "render/scene_shaders.h"

namespace karanlik::glsl {

// Ids 0, 1, 2 give (0,0), (2,0), (0,2), so the corners (-1,-1), (3,-1), (-1,3) cover the screen.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kHash = R"(
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
)";

const char* const kFilm = R"(
vec3 Film(vec3 c, vec2 pixel, vec2 viewport, float seed, float grain) {
    vec2 d = pixel / viewport - 0.5;
    float vignette = 1.0 - smoothstep(0.25, 0.75, dot(d, d) * 2.2);
    return c * vignette + (Hash(pixel + seed) - 0.5) * grain;
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
#ifdef INSTANCED
layout(location = 4) in mat4 uModel;
#else
uniform mat4 uModel;
#endif
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * w;
}
)";

const char* const kDepthOnlyFragment = R"(#version 330 core
void main() {}
)";

}  // namespace karanlik::glsl
