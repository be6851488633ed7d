/*
 * Holds the GLSL text for the depth passes, the lit scene, the backdrop, the screen pass, the UI
 * quads and the brightness curve, and joins pieces into a full source. Pieces that call Film need
 * kFilm ahead of them, and kFilm needs kHash ahead of it, because GLSL wants a function declared
 * before its use. The scene's vertex and fragment shaders must be built with the same defines,
 * since these decide which values pass between the two. The scene shader lights in linear terms
 * and writes display values, so the screen and brightness passes work on display values.
 */
#include "render/shaders.h"

namespace render::glsl {

// The desktop's GLSL; a browser build (GLSL ES 3.00) chooses its own line here.
const char* const kVersion = "#version 330 core\n";

// The version line goes first because GLSL allows nothing but blanks and comments ahead of it.
// Pieces follow in the order given with nothing put between them, so one that ends without a
// newline would swallow a `#define` or `#ifdef` opening the next. The pieces must be non-null,
// null-terminated strings.
std::string Source(std::initializer_list<const char*> pieces) {
    std::string out = kVersion;
    for (const char* piece : pieces) out += piece;
    return out;
}

// The bit tricks turn IDs 0, 1 and 2 into p = (0,0), (2,0) and (0,2), which land at (-1,-1),
// (3,-1) and (-1,3). That triangle is larger than the screen, and the part left after clipping is
// exactly where vUv runs 0..1. Since z equals w, the depth is 1: if depth testing stays on, the
// comparison must accept equal values, as GL_LEQUAL does, for it to show on pixels still at a
// cleared depth of 1.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Nothing random is kept between calls: the same position gives the same value, so noise moves
// only when the caller shifts `p` by a seed or a time. The final fract keeps the result at or
// above 0, for negative positions too. At (0,0) every term is zero and so is the result.
const char* const kHash = R"(
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
)";

// Dividing by the viewport makes the vignette follow the picture's shape. The centre keeps full
// brightness; the middle of a side has dot(d, d) = 0.25, scaled to 0.55, and keeps about 0.35; a
// corner reaches 1.1, past the upper edge of 0.75, and goes black. Grain is added after the
// vignette, so it still shows in the dark corners. It shifts a colour by at most half of `grain`
// either way, and the sum is not clamped here.
const char* const kFilm = R"(
vec3 Film(vec3 c, vec2 pixel, vec2 viewport, float seed, float grain) {
    vec2 d = pixel / viewport - 0.5;
    float vignette = 1.0 - smoothstep(0.25, 0.75, dot(d, d) * 2.2);
    return c * vignette + (Hash(pixel + seed) - 0.5) * grain;
}
)";

// kSceneVertex must keep these same two steps, world position first and then uViewProj, along with
// the invariant qualifier. Folding the matrices together in one shader alone would round
// differently, and surfaces could fail the depth comparison in scattered pixels. As an attribute,
// the mat4 takes locations 4 to 7, which is why the scene's next per-copy input starts at 8.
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

// Depth is written by the fixed pipeline, so main has nothing to do. With no discard here, a
// textured cut-out would fill in its whole shape, unlike in the scene shader, which drops pixels
// with alpha below 0.02.
const char* const kDepthOnlyFragment = R"(
void main() {}
)";

// The scene's shaders are compiled once per combination of the features a draw needs (see
// draw_kit.h), each switched on by a #define: a software rasterizer runs both sides
// of a branch, so what a surface does not need must not be in its shader at all.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aPaint;
#ifdef INSTANCED
// Still scenery drawn many copies at once: each brings its placement, colour and size.
layout(location = 4) in mat4 uModel;
layout(location = 8) in mat3 uNormalMat;
layout(location = 11) in vec4 aColor;
layout(location = 12) in vec3 uSize;
#else
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec3 uSize;      // the mesh's extents in metres, for materials
#endif
uniform mat4 uViewProj;
uniform float uTile;     // metres per copy of the material's texture
uniform mat4 uShadowMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vPaint;
invariant gl_Position;  // the same depth as the pre-pass's, to the last bit
#ifdef NORMAL_MAP
out vec3 vTangent;
out vec3 vBitangent;
#endif
#ifdef SHADOW
out vec4 vShadow;
#endif
#ifdef SPOT
// Where a point lies across the beam and how far ahead of the lamp: straight lines in the
// world, so worked out per corner and carried to each pixel exactly.
uniform vec3 uSpotPos;
uniform vec3 uSpotDir;
uniform vec3 uSpotRight;
uniform vec3 uSpotUp;
out vec3 vBeam;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
#ifdef SPOT
    vec3 fromLamp = w.xyz - uSpotPos;
    vBeam = vec3(dot(fromLamp, uSpotRight), dot(fromLamp, uSpotUp), dot(fromLamp, uSpotDir));
#endif
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
#ifdef INSTANCED
    // The copy's colour tints the paint here; a paint alpha of 0 leaves uColor out of it.
    vPaint = vec4(aPaint.rgb * mix(vec3(1.0), aColor.rgb, aPaint.a), 0.0);
#else
    vPaint = aPaint;
#endif
#ifdef MATERIAL
    // Materials are mapped by size, along the face's own axes, so bricks keep their shape on a
    // long wall and stay put on a door that swings.
    vec3 p = aPos * uSize;
    vec3 an = abs(aNormal);
    vec3 t, b;
    if (an.x >= an.y && an.x >= an.z) {
        t = vec3(0.0, 0.0, -sign(aNormal.x)); b = vec3(0.0, 1.0, 0.0);
    } else if (an.y >= an.z) {
        t = vec3(1.0, 0.0, 0.0); b = vec3(0.0, 0.0, -sign(aNormal.y));
    } else {
        t = vec3(sign(aNormal.z), 0.0, 0.0); b = vec3(0.0, 1.0, 0.0);
    }
    vUv = vec2(dot(p, t), dot(p, b)) / uTile;
#ifdef NORMAL_MAP
    vTangent = mat3(uModel) * t;
    vBitangent = mat3(uModel) * b;
#endif
#else
    vUv = aUv;
#endif
#ifdef SHADOW
    vShadow = uShadowMat * w;
#endif
    gl_Position = uViewProj * w;
}
)";

// Paint and material colour are squared into linear terms, multiplied by the summed light, mixed
// towards the fog, tone mapped unless EMISSIVE, and square-rooted for display. A lamp fades as a
// square: at half its range a quarter is left. With a draw distance of 60, the extra fade runs
// from 48 to 60, so objects vanish into fog rather than pop out. SHADOW and SPECULAR affect light
// only together with SPOT, as their code sits inside its block. MAX_LIGHTS must stay equal to
// kMaxLamps, and LAMPS must be defined for lit variants. The floor of 0.2 on r.z keeps a mapped
// normal facing outwards.
const char* const kSceneFragment = R"(
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vPaint;
#ifdef NORMAL_MAP
in vec3 vTangent;
in vec3 vBitangent;
#endif
#ifdef SHADOW
in vec4 vShadow;
#endif
#ifdef SPOT
in vec3 vBeam;
#endif
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2D uAlbedo;
uniform sampler2D uRelief;
uniform float uBump;                  // metres of relief per unit of the height
uniform float uGloss;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uDrawDistance;
uniform vec3 uEye;
uniform vec4 uLightPos[MAX_LIGHTS];   // xyz, range; as many in use as LAMPS adds up
uniform vec3 uLightColor[MAX_LIGHTS]; // colour times intensity, linear
uniform vec3 uSpotPos;
uniform vec3 uSpotColor;
uniform vec3 uSpotCone;               // tan of the outer half-angle, spill, range
uniform sampler2D uCookie;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uExposure;
uniform float uGrain;
uniform float uGrainSeed;
uniform vec2 uViewport;
out vec4 oColor;
// Colours are written as the eye sees them (sRGB); light adds up in linear terms. A square
// is near enough the display's curve and far cheaper on a software renderer than pow().
vec3 Linear(vec3 c) { return c * c; }
// A filmic curve: a bright face in the beam rolls off to a pale tone instead of clipping white.
#ifndef EMISSIVE
vec3 Lamp(vec4 posRange, vec3 colour, vec3 n) {
    vec3 d = posRange.xyz - vWorld;
    float dist = max(length(d), 1e-4);
    float att = clamp(1.0 - dist / posRange.w, 0.0, 1.0);
    return colour * (att * att) * max(dot(n, d / dist), 0.0);
}
#endif
vec3 ToneMap(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }
#ifdef SHADOW
float Shadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    p.z -= 0.0015;
#ifdef SOFT_SHADOW
    float s = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2((i & 1) == 0 ? -0.75 : 0.75, i < 2 ? -0.75 : 0.75) * uShadowTexel;
        s += texture(uShadowMap, vec3(p.xy + o, p.z));
    }
    s *= 0.25;
#else
    float s = texture(uShadowMap, p);
#endif
    // Past the map's edge its border (the far plane) leaves the pixel lit; behind the lamp the
    // beam is dark anyway.
    return s;
}
#endif
void main() {
    vec4 base = vec4(vPaint.rgb * mix(vec3(1.0), uColor.rgb, vPaint.a), uColor.a);
#ifdef TEXTURED
    base *= texture(uTex, vUv);
    if (base.a < 0.02) discard;
#endif
    vec3 toEye = uEye - vWorld;
    float eyeDist = length(toEye);
#ifdef MATERIAL
    vec4 material = texture(uAlbedo, vUv);  // colour, and the height in alpha
    base.rgb *= material.rgb * 1.6;
#endif
#ifdef EMISSIVE
    vec3 rgb = Linear(base.rgb);
#else
    vec3 n = normalize(vNormal);
    if (dot(n, toEye) < 0.0) n = -n;  // both sides of a plane or quad catch the light
#if defined(MATERIAL) && defined(NORMAL_MAP)
    vec3 r = texture(uRelief, vUv).xyz * 2.0 - 1.0;
    vec3 t = normalize(vTangent - n * dot(n, vTangent));
    vec3 b = normalize(vBitangent - n * dot(n, vBitangent));
    n = normalize(t * r.x + b * r.y + n * max(r.z, 0.2));
#elif defined(MATERIAL) && defined(RELIEF)
    // The relief from how the height changes from pixel to pixel, so the colour's one texture
    // read gives both: the height's slope along the surface tilts the normal.
    vec3 dpx = dFdx(vWorld), dpy = dFdy(vWorld);
    float h = material.a * uBump;
    vec3 r1 = cross(dpy, n), r2 = cross(n, dpx);
    float det = dot(dpx, r1);
    n = normalize(abs(det) * n - sign(det) * (dFdx(h) * r1 + dFdy(h) * r2));
#endif
    base.rgb = Linear(base.rgb);
    vec3 light = uAmbient;
    LAMPS;  // spelled out lamp by lamp (see Defines), each read from a fixed place
    vec3 shine = vec3(0.0);
#if defined(SPOT) || defined(SPILL)
    {
        vec3 d = uSpotPos - vWorld;
        float dist = max(length(d), 1e-4);
        vec3 l = d / dist;
        float r = dist / uSpotCone.z;
        float att = clamp(1.0 - r * r, 0.0, 1.0);
        att *= att;
        float ndl = max(dot(n, l), 0.0);
        // A faint spill all round keeps the player's surroundings readable.
        float lit = uSpotCone.y;
#ifdef SPOT
        float ahead = vBeam.z;
        vec2 c = vBeam.xy / (max(ahead, 1e-4) * uSpotCone.x);
        float beam = ahead > 0.0 ? texture(uCookie, c * 0.5 + 0.5).r : 0.0;
#ifdef SHADOW
        beam *= Shadow();
#endif
        lit += beam;
#ifdef SPECULAR
        vec3 h = normalize(l + toEye / max(eyeDist, 1e-4));
        // x^e as x / (e - e x + x): the same narrow glint for far less than pow().
        float nh = max(dot(n, h), 0.0), e = 8.0 + 56.0 * uGloss;
        shine = uSpotColor * beam * att * ndl * uGloss * (nh / (e - e * nh + nh));
#endif
#endif
        light += uSpotColor * lit * att * (0.15 + 0.85 * ndl);
    }
#endif
    vec3 rgb = base.rgb * light + shine;
#endif
    float fog = exp(-uFogDensity * eyeDist);
    fog *= 1.0 - smoothstep(uDrawDistance * 0.8, uDrawDistance, eyeDist);
    rgb = mix(Linear(uFogColor), rgb, fog);
#ifndef EMISSIVE
    rgb = ToneMap(rgb * uExposure);
#endif
    vec3 outColor = sqrt(rgb);
#ifdef SCREEN_FX
    // Grain and vignette drawn with the scene when the frame needs no other screen effect: the
    // same sum per pixel, without a second pass over the whole window.
    outColor = Film(outColor, gl_FragCoord.xy, uViewport, uGrainSeed, uGrain);
#endif
    oColor = vec4(outColor, base.a);
}
)";

// Where nothing was drawn: the background with the same grain and vignette (after kFilm).
const char* const kBackdropFragment = R"(
uniform vec3 uBackground;
uniform float uGrain;
uniform float uGrainSeed;
uniform vec2 uViewport;
out vec4 oColor;
void main() {
    oColor = vec4(Film(uBackground, gl_FragCoord.xy, uViewport, uGrainSeed, uGrain), 1.0);
}
)";

// The screen pass (after kFilm): the creature's static and a scare's glitch over the frame
// read from the scene's target, under the grain and vignette.
const char* const kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform float uTime;
uniform float uStatic;
uniform float uGrain;
uniform float uGrainSeed;
uniform vec2 uResolution;
out vec4 oColor;
void main() {
    vec2 uv = vUv;
    // Static: rows of the picture tear sideways, more and wider as the creature nears.
    float row = floor(uv.y * uResolution.y / 3.0);
    float tear = Hash(vec2(row, floor(uTime * 24.0)));
    float band = step(1.0 - uStatic * 0.25, Hash(vec2(floor(uv.y * 18.0), floor(uTime * 12.0))));
    uv.x += (tear - 0.5) * 0.03 * uStatic * (0.3 + band);
    vec3 c;
    c.r = texture(uFrame, uv + vec2(0.004 * uStatic, 0.0)).r;
    c.g = texture(uFrame, uv).g;
    c.b = texture(uFrame, uv - vec2(0.004 * uStatic, 0.0)).b;
    float snow = Hash(floor(vUv * uResolution * 0.5) + fract(uTime) * 91.0);
    c = mix(c, vec3(snow), uStatic * (0.08 + 0.3 * band));
    oColor = vec4(Film(c, gl_FragCoord.xy, uResolution, uGrainSeed, uGrain), 1.0);
}
)";

// Expects a unit quad centred on the origin, so adding 0.5 gives corners from 0 to 1. The y flip
// makes the quad's top edge meet uRect.y and uUv.y. On a 1280 by 720 screen, the rectangle (320,
// 180, 640, 360) has its top left at -0.5, 0.5 in clip space and its bottom right at 0.5, -0.5.
// Swapping x0 and x1 in uUv mirrors the picture. uScreen is a divisor, so neither side may be 0.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform vec4 uRect;  // x, y, w, h in pixels, y down
uniform vec4 uUv;    // x0, y0, x1, y1
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vec2 corner = aPos.xy + 0.5;  // 0..1, y up
    vec2 px = uRect.xy + vec2(corner.x, 1.0 - corner.y) * uRect.zw;
    vUv = mix(uUv.xy, uUv.zw, vec2(corner.x, 1.0 - corner.y));
    gl_Position = vec4(px.x / uScreen.x * 2.0 - 1.0, 1.0 - px.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Plain and pictured quads get a shader each: a software rasterizer pays for both sides of
// a branch, so one shader that chose by a uniform sampled a texture for every plain pixel.
const char* const kUiPlainFragment = R"(
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

// Opaque white in uColor leaves the picture unchanged. Alpha is multiplied too: 0.8 in the texture
// under 0.5 in uColor gives 0.4. The colour is not multiplied by uColor's alpha, so fading out
// relies on the blending set for the draw.
const char* const kUiTexturedFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = uColor * texture(uTex, vUv); }
)";

// The frame read back from the window, through the brightness curve.
const char* const kGammaFragment = R"(
in vec2 vUv;
out vec4 colour;
uniform sampler2D frame;
uniform float gamma;
void main() {
    vec3 c = texture(frame, vUv).rgb;
    colour = vec4(pow(c, vec3(gamma)), 1.0);
}
)";

}  // namespace render::glsl
