#include "render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/reflect.h"
#include "render/figure_look.h"
#include "render/material_image.h"
#include "render/mesh_builder.h"
#include "render/picture_cache.h"
#include "render/scene_shaders.h"
#include "render/text_cache.h"

namespace karanlik {
namespace {

constexpr int kMaxLights = 8;

// The scene's shaders are compiled once per combination of the features a draw needs (see
// SceneRenderer::Feature), each switched on by a #define: a software rasterizer runs both sides
// of a branch, so what a surface does not need must not be in its shader at all.
const char* const kVertex = R"(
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

const char* const kFragment = R"(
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

glm::vec3 Rgb(const eng::Color& c) { return {c.r, c.g, c.b}; }
// A light's colour in the shader's linear terms (the ambient is a light level, used as is).
glm::vec3 LinearRgb(const eng::Color& c) { return Rgb(c) * Rgb(c); }
glm::vec4 Rgba(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }

bool IsFlashlight(const eng::Visual& v) { return v.style == "flashlight"; }

}  // namespace

struct SceneRenderer::Variant {
    GlProgram program;
    unsigned features = 0;
    int64_t frame = -1;              ///< the frame whose shared uniforms it holds
    const Item* lampsFor = nullptr;  ///< the item whose lamps it holds
    GLint model = -1, normalMat = -1, color = -1, size = -1, tile = -1, gloss = -1, bump = -1;
    GLint lightPos = -1, lightColor = -1;
};

struct SceneRenderer::Item {
    const eng::Visual* visual;
    glm::mat4 world;
    glm::vec3 centre;  ///< of a sphere around everything it draws
    float radius;
    float distance;  ///< from the eye to `centre`
    bool transparent;
    bool inView;        ///< else it is only there to cast the beam's shadow
    bool caster;        ///< stands in the beam, so it goes into the shadow map
    unsigned spot = 0;  ///< kSpot, kSpill or 0: how the flashlight reaches it
    int lampCount = 0;
    std::array<uint8_t, kMaxLights> lamps{};  ///< indices into the frame's lamps
    const StaticBatches::Batch* batch = nullptr;  ///< a batch of still scenery, else `visual`
    int first = 0, count = 1;  ///< the batch's copies in view it draws; 1 for a visual
    bool lampsChosen = false;  ///< `lamps` were chosen for its copies, one by one
};

namespace {

// The flashlight's beam as it falls on a wall: a bright core, a soft rim, faint rings and a
// blotchy unevenness, as cheap reflectors throw. Zero at the edges, so the cone ends there.
std::vector<uint8_t> CookiePixels(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            const float a = std::atan2(v, u);
            float b = 1.0f - glm::smoothstep(0.55f, 1.0f, r);
            b *= 0.55f + 0.45f * (1.0f - glm::smoothstep(0.0f, 0.4f, r));
            b *= 0.9f + 0.1f * std::sin(r * 38.0f);
            b *= 0.88f + 0.12f * std::sin(a * 5.0f + r * 9.0f) * std::sin(a * 3.0f - r * 4.0f);
            if (x == 0 || y == 0 || x == size - 1 || y == size - 1) b = 0;
            px[static_cast<size_t>(y) * size + x] =
                static_cast<uint8_t>(std::lround(glm::clamp(b, 0.0f, 1.0f) * 255));
        }
    return px;
}

// A smooth wobble in 0..1 from time, different for each seed.
float Waver(float t, float seed) {
    return 0.5f + 0.25f * std::sin(t * 13.0f + seed) + 0.15f * std::sin(t * 31.0f + seed * 2.3f) +
           0.1f * std::sin(t * 71.0f + seed * 5.1f);
}

// The share 0..1 of a light's charge, read from the static its visual names; 1 without one.
float ChargeShare(const eng::Visual& v) {
    if (v.charge.empty()) return 1.0f;
    const size_t dot = v.charge.find('.');
    if (dot == std::string::npos) return 1.0f;
    const eng::ClassInfo* info = eng::Registry::Get().Find(v.charge.substr(0, dot));
    const eng::StaticInfo* field = info ? info->FindStatic(v.charge.substr(dot + 1)) : nullptr;
    if (!field) return 1.0f;
    const eng::json value = field->get();
    if (!value.is_number() || v.chargeFull <= 0) return 1.0f;
    return std::clamp(value.get<float>() / v.chargeFull, 0.0f, 1.0f);
}

}  // namespace

SceneRenderer::SceneRenderer(TextCache& text, PictureCache& pictures)
    : text_(text), pictures_(pictures) {}

SceneRenderer::~SceneRenderer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (cookie_) glDeleteTextures(1, &cookie_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    for (auto& [name, surface] : surfaces_) {
        glDeleteTextures(1, &surface.albedo);
        glDeleteTextures(1, &surface.normal);
    }
}

namespace {

// The #defines that switch a scene shader's features on.
std::string Defines(unsigned features, int lampShift) {
    static const std::pair<unsigned, const char*> kNames[] = {
        {1u << 0, "EMISSIVE"},  {1u << 1, "TEXTURED"},    {1u << 2, "MATERIAL"},
        {1u << 3, "RELIEF"},    {1u << 4, "SPOT"},        {1u << 5, "SPILL"},
        {1u << 6, "SHADOW"},    {1u << 7, "SOFT_SHADOW"}, {1u << 8, "SPECULAR"},
        {1u << 9, "SCREEN_FX"}, {1u << 10, "INSTANCED"},  {1u << 11, "NORMAL_MAP"}};
    std::string out = "#version 330 core\n";
    for (auto [bit, name] : kNames)
        if (features & bit) out += std::string("#define ") + name + "\n";
    // The lamps' sum, one term a lamp with a fixed index: a loop over a count the shader reads
    // would cost a software rasterizer more than the lamps themselves.
    out += "#define LAMPS";
    for (unsigned i = 0; i < (features >> lampShift); ++i)
        out += (i ? " + " : " light += ") + std::string("Lamp(uLightPos[") + std::to_string(i) +
               "], uLightColor[" + std::to_string(i) + "], n)";
    out += "\n";
    return out;
}

}  // namespace

bool SceneRenderer::Build(Variant& v, unsigned features, std::string& error) {
    const std::string defines = Defines(features, kLampShift);
    const std::string fragment = defines + glsl::kHash + glsl::kFilm + kFragment;
    if (!v.program.Build((defines + kVertex).c_str(), fragment.c_str(), error)) return false;
    GlProgram& p = v.program;
    v.features = features;
    v.model = p.Location("uModel");
    v.normalMat = p.Location("uNormalMat");
    v.color = p.Location("uColor");
    v.size = p.Location("uSize");
    v.tile = p.Location("uTile");
    v.gloss = p.Location("uGloss");
    v.bump = p.Location("uBump");
    v.lightPos = p.Location("uLightPos");
    v.lightColor = p.Location("uLightColor");
    p.Use();
    p.Set("uTex", 0);
    p.Set("uAlbedo", 1);
    p.Set("uRelief", 2);
    p.Set("uCookie", 3);
    p.Set("uShadowMap", 4);
    bound_ = nullptr;
    return true;
}

SceneRenderer::Variant* SceneRenderer::VariantFor(unsigned features) {
    auto it = variants_.find(features);
    if (it == variants_.end()) {
        // Made on first use: a level needs a handful of the combinations.
        auto v = std::make_unique<Variant>();
        std::string error;
        if (!Build(*v, features, error)) {
            eng::Log::Error("scene shader ", Defines(features, kLampShift), ": ", error);
            v.reset();
        }
        it = variants_.emplace(features, std::move(v)).first;
    }
    return it->second.get();
}

void SceneRenderer::Use(Variant& v) {
    if (bound_ != &v) {
        v.program.Use();
        bound_ = &v;
    }
    if (v.frame == frame_) return;
    // The frame's shared values, set once a frame in each shader that draws.
    v.frame = frame_;
    v.lampsFor = nullptr;
    const FrameLight& f = frameLight_;
    GlProgram& p = v.program;
    p.Set("uViewProj", f.viewProj);
    p.Set("uEye", f.eye);
    p.Set("uAmbient", f.ambient);
    p.Set("uFogColor", f.fogColor);
    p.Set("uFogDensity", f.fogDensity);
    p.Set("uDrawDistance", f.drawDistance);
    p.Set("uExposure", 0.85f);
    p.Set("uShadowMat", f.shadowMat);
    p.Set("uShadowTexel", f.shadowTexel);
    p.Set("uSpotPos", f.spotPos);
    p.Set("uSpotDir", f.spotDir);
    p.Set("uSpotRight", f.spotRight);
    p.Set("uSpotUp", f.spotUp);
    p.Set("uSpotColor", f.spotColor);
    p.Set("uSpotCone", f.spotCone);
    p.Set("uGrain", f.grain);
    p.Set("uGrainSeed", f.grainSeed);
    p.Set("uViewport", f.viewport);
}

bool SceneRenderer::Init(std::string& error) {
    // The fullest lit shader and the plainest, made now: a driver that cannot build the scene's
    // shaders says so here rather than on some later frame.
    constexpr unsigned kFullest = kMaterial | kRelief | kSpot | kShadow | kSoftShadow | kSpecular |
                                  kScreenFx | (kMaxLights << kLampShift);
    for (unsigned f :
         {kFullest | kNormalMap, kFullest, kFullest | kInstanced, kEmissive | kTextured}) {
        auto v = std::make_unique<Variant>();
        if (!Build(*v, f, error)) return false;
        variants_.emplace(f, std::move(v));
    }
    const std::string version = "#version 330 core\n";
    if (!depthProgram_.Build((version + glsl::kDepthVertex).c_str(), glsl::kDepthOnlyFragment,
                             error))
        return false;
    const std::string film = version + glsl::kHash + glsl::kFilm;
    if (!postProgram_.Build(glsl::kFullscreenVertex, (film + kPostFragment).c_str(), error))
        return false;
    if (!backdropProgram_.Build(glsl::kFullscreenVertex, (film + kBackdropFragment).c_str(), error))
        return false;
    if (!batches_.Init(error)) return false;
    depthModel_ = depthProgram_.Location("uModel");
    depthViewProj_ = depthProgram_.Location("uViewProj");
    postProgram_.Use();
    postProgram_.Set("uFrame", 0);
    cube_ = Mesh::Cube();
    plane_ = Mesh::Plane();
    quad_ = Mesh::Quad();
    sphere_ = Mesh::Sphere(20, 14);
    cylinder_ = Mesh::Cylinder(14);
    cone_ = Mesh::Cone(16);
    limb_ = MeshData().Capsule(glm::mat4(1), 0.32f, 0.5f, 1.0f, 12).FitUnitCube().Upload();
    torso_ = MeshData()
                 .Lathe(glm::mat4(1),
                        {{0, 0},
                         {0.36f, 0.02f},
                         {0.4f, 0.15f},
                         {0.36f, 0.45f},
                         {0.44f, 0.75f},
                         {0.5f, 0.9f},
                         {0.3f, 1.0f},
                         {0, 1.0f}},
                        16)
                 .FitUnitCube()
                 .Upload();
    const int cookieSize = 128;
    const std::vector<uint8_t> cookie = CookiePixels(cookieSize);
    glGenTextures(1, &cookie_);
    glBindTexture(GL_TEXTURE_2D, cookie_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, cookieSize, cookieSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 cookie.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void SceneRenderer::SetQuality(int level) { quality_ = QualityProfile::ForLevel(level); }

const SceneRenderer::Surface* SceneRenderer::SurfaceFor(const std::string& material) {
    if (material.empty()) return nullptr;
    if (auto it = surfaces_.find(material); it != surfaces_.end()) return &it->second;
    // Made on first use, so a scene pays only for the materials it shows.
    const MaterialImage img = MaterialImage::Make(material);
    Surface s;
    s.tileMetres = img.tileMetres;
    s.gloss = img.gloss;
    s.bump = img.reliefMetres;
    for (auto [id, pixels] :
         {std::pair{&s.albedo, &img.albedo}, std::pair{&s.normal, &img.normal}}) {
        glGenTextures(1, id);
        glBindTexture(GL_TEXTURE_2D, *id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.size, img.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels->data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    filteringFor_ = -1;
    return &surfaces_.emplace(material, s).first->second;
}

void SceneRenderer::ApplyFiltering() {
    const int key = (quality_.trilinear ? 1 : 0) + static_cast<int>(quality_.anisotropy) * 2;
    if (key == filteringFor_) return;
    filteringFor_ = key;
    const bool aniso = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                       epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    for (auto& [name, s] : surfaces_)
        for (unsigned id : {s.albedo, s.normal}) {
            glBindTexture(GL_TEXTURE_2D, id);
            glTexParameteri(
                GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                quality_.trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
            if (aniso)
                glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, quality_.anisotropy);
        }
}

const Mesh& SceneRenderer::MeshOf(const eng::Visual& v) {
    if (v.kind == eng::Visual::Kind::Plane) return plane_;
    const Mesh* model = ModelFor(v.model);
    return model ? *model : cube_;
}

const Mesh* SceneRenderer::ModelFor(const std::string& model) {
    if (model.empty()) return nullptr;
    if (auto it = models_.find(model); it != models_.end()) return &it->second;
    const MeshData data = MeshData::Model(model);
    if (data.vertices.empty()) return nullptr;
    return &models_.emplace(model, data.Upload()).first->second;
}

void SceneRenderer::EnsureTarget(int width, int height) {
    if (width == targetW_ && height == targetH_ && fbo_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colorTex_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    targetW_ = width;
    targetH_ = height;
}

void SceneRenderer::EnsureShadowMap(int size) {
    if (size == shadowSize_ && shadowFbo_) return;
    if (!shadowFbo_) {
        glGenFramebuffers(1, &shadowFbo_);
        glGenTextures(1, &shadowTex_);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Past the edge the far plane: what the map does not see is not shadowed.
    const float far[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
}

namespace {

// The six planes of a view-projection's frustum, pointing inwards, each scaled so that a
// point's distance to it is dot(xyz, p) + w.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 6> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

bool SphereInFrustum(const std::array<glm::vec4, 6>& planes, glm::vec3 c, float r) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// Whether a sphere reaches into a cone from `apex` along unit `axis`, of half-angle
// `halfAngle` (radians) and length `range`.
bool SphereInCone(glm::vec3 apex, glm::vec3 axis, float halfAngle, float range, glm::vec3 c,
                  float r) {
    const glm::vec3 to = c - apex;
    const float dist = glm::length(to);
    if (dist <= r) return true;
    if (dist - r > range) return false;
    const float angle = std::acos(std::clamp(glm::dot(to / dist, axis), -1.0f, 1.0f));
    return angle - std::asin(std::min(r / dist, 1.0f)) < halfAngle;
}

}  // namespace

void SceneRenderer::Render(eng::Scene* scene, int width, int height) {
    stats_ = {};
    glitch_ = 0.0f;
    ++frame_;
    bound_ = nullptr;
    const float now = static_cast<float>(frame_) / 60.0f;
    if (scene != lastScene_) {
        motion_.clear();
        batches_.Clear();
        lastScene_ = scene;
    }
    eng::SceneSettings defaults;
    const eng::SceneSettings* settings =
        scene ? scene->FindExtension<eng::SceneSettings>() : nullptr;
    if (!settings) settings = &defaults;

    const eng::Camera* camera = scene ? eng::Camera::Main(*scene) : nullptr;
    const eng::Visual* flashlight = nullptr;
    items_.clear();
    lamps_.clear();
    // A parallel view (a map) sees all of its depth.
    const float drawDistance = !camera ? 0.0f
                               : camera->orthographic
                                   ? camera->farClip
                                   : std::min(quality_.drawDistance, camera->farClip);
    glm::vec3 forward(0, 0, 1);
    glm::mat4 viewProj(1.0f);
    if (scene && camera) {
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        eye_ = camera->transform().position();
        forward = camera->transform().forward();
        glm::mat4 proj =
            camera->orthographic
                ? camera->Projection(aspect)
                : glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, camera->nearClip,
                                        std::max(drawDistance, camera->nearClip * 2));
        viewProj = proj * camera->View();
        const std::array<glm::vec4, 6> frustum = FrustumPlanes(viewProj);
        for (eng::Visual* v : *scene->ComponentsOfType<eng::Visual>())
            if (v->enabled && v->object().activeInHierarchy() &&
                v->kind == eng::Visual::Kind::Light && IsFlashlight(*v)) {
                flashlight = v;
                break;
            }
        // The flashlight shines from the right hand, a little below the eye, along the view.
        const eng::Transform& ct = camera->transform();
        const glm::vec3 from = eye_ + ct.right() * 0.15f - ct.up() * 0.12f;
        const float range = flashlight ? std::max(flashlight->range, 0.5f) : 0.0f;
        const bool shadows = flashlight && quality_.shadowSize > 0;
        // A beam of 30 degrees either side; the cookie is dark beyond it.
        const float beamAngle = glm::radians(31.0f);

        // Gather what is shown this frame.
        float nearestHunter = 1e9f;
        // How the flashlight reaches a sphere: its beam, only its spill, or not at all.
        const auto beamOn = [&](glm::vec3 centre, float radius) {
            return SphereInCone(from, forward, beamAngle, range, centre, radius) ? kSpot
                   : glm::length(centre - from) - radius < range                 ? kSpill
                                                                                 : 0u;
        };
        // Whether a visual of sphere (centre, radius) is drawn this frame, and how the beam
        // reaches it.
        const auto place = [&](Item item) {
            item.distance = glm::length(item.centre - eye_);
            // Past the draw distance, or outside the view and out of the beam: skip.
            item.inView = item.distance - item.radius <= drawDistance &&
                          SphereInFrustum(frustum, item.centre, item.radius);
            item.caster = shadows && !item.transparent &&
                          SphereInCone(from, forward, beamAngle, range, item.centre, item.radius);
            if (!item.inView && !item.caster) {
                ++stats_.culled;
                return;
            }
            if (flashlight && item.inView) item.spot = beamOn(item.centre, item.radius);
            items_.push_back(item);
        };
        const auto gather = [&](const eng::Visual& v) {
            const eng::Transform& t = v.transform();
            if (v.kind == eng::Visual::Kind::Light) {
                if (IsFlashlight(v)) return;
                const glm::vec3 p = t.position();
                const float d = glm::length(p - eye_);
                if (d - v.range > drawDistance || v.intensity <= 0) return;
                float strength = v.intensity;
                if (v.flicker > 0) {
                    const float seed = p.x * 1.7f + p.z * 3.1f;
                    // Mostly steady, with now and then a drop.
                    const float drop = glm::smoothstep(0.7f, 0.95f, Waver(now * 0.6f, seed));
                    strength *= 1.0f - v.flicker * (0.25f * Waver(now, seed) + 0.7f * drop);
                }
                lamps_.push_back(
                    {p, LinearRgb(v.color) * strength, std::max(v.range, 0.01f), d - v.range});
                return;
            }
            const glm::mat4 world = t.localToWorld();
            const glm::vec3 p(world[3]);
            glm::vec3 centre = p;
            float radius = 0.5f * glm::length(t.lossyScale() * v.size);
            if (v.kind == eng::Visual::Kind::Figure) {
                // Stands on its origin; a scream lifts the arms above the head.
                const float height = v.size.y > 0 ? v.size.y : 2.0f;
                centre = glm::vec3(world * glm::vec4(0, 0.5f * height, 0, 1));
                radius = 0.8f * height * glm::length(glm::vec3(world[1]));
                if (FigureLook::CreatureIndex(v.style) >= 0 &&
                    v.object().GetComponent<eng::Animator>())
                    nearestHunter = std::min(nearestHunter, glm::length(p - eye_));
            }
            const bool transparent = v.color.a < 0.999f || v.kind == eng::Visual::Kind::Billboard ||
                                     v.kind == eng::Visual::Kind::Text;
            place(Item{&v, world, centre, radius, 0.0f, transparent, false, false});
        };
        // Still scenery comes in batches; the rest, shown this frame, one by one.
        batches_.Sync(*scene, frame_,
                      [this](const eng::Visual& v) -> const Mesh* { return &MeshOf(v); });
        for (const eng::Visual* v : batches_.loose()) gather(*v);
        // Each surface is lit by the lamps that reach it, the nearest first.
        std::sort(lamps_.begin(), lamps_.end(),
                  [](const Lamp& a, const Lamp& b) { return a.score < b.score; });
        const int maxLamps = std::min(quality_.maxLights, kMaxLights);
        // The lamps a sphere takes, as bits of their places in `lamps_`.
        const auto lampsOf = [&](glm::vec3 centre, float radius) {
            uint64_t bits = 0;
            for (size_t i = 0, n = 0; i < lamps_.size() && n < static_cast<size_t>(maxLamps); ++i)
                if (glm::length(lamps_[i].pos - centre) < lamps_[i].range + radius) {
                    bits |= uint64_t{1} << i;
                    ++n;
                }
            return bits;
        };
        // Each member is culled as it would be alone; the batch draws those left.
        const auto seen = [&](glm::vec3 centre, float radius) -> uint64_t {
            const float d = glm::length(centre - eye_);
            const bool inView =
                d - radius <= drawDistance && SphereInFrustum(frustum, centre, radius);
            const bool caster =
                shadows && SphereInCone(from, forward, beamAngle, range, centre, radius);
            return (inView ? 1u : 0u) | (caster ? 2u : 0u);
        };
        for (StaticBatches::Batch& b : batches_.batches()) {
            if (b.instances.empty()) continue;
            // A batch shares the lamps that reach any of its members while they are no more
            // than a surface may take (a lamp out of a surface's reach adds nothing to it);
            // else its members are drawn in runs of the same lamps, as each would choose alone.
            bool shared = true;
            if (!b.emissive) {
                int reaching = 0;
                for (const Lamp& l : lamps_)
                    reaching += glm::length(l.pos - b.centre) < l.range + b.radius;
                shared = reaching <= maxLamps;
                if (!shared && lamps_.size() > 64) {  // too many to tell apart in a run's key
                    batches_.ForEachShown(b, gather);
                    continue;
                }
            }
            batches_.Choose(b, eye_, seen, shared ? StaticBatches::SphereTest() : lampsOf);
            const int inView = b.count[StaticBatches::kInView];
            const int casters = b.count[StaticBatches::kCasters];
            stats_.culled += static_cast<int>(b.instances.size()) - inView;
            Item item{nullptr, glm::mat4(1.0f), b.centre, b.radius, 0.0f, false, false, false};
            item.distance = glm::length(b.centre - eye_);
            item.batch = &b;
            item.count = 0;
            if (flashlight) item.spot = beamOn(b.centre, b.radius);
            // The shadow map takes all the batch's casters at once, with its first run.
            item.caster = casters > 0;
            for (const StaticBatches::Batch::Run& run : b.runs) {
                Item r = item;
                r.inView = true;
                r.first = run.first;
                r.count = run.count;
                r.distance = run.nearest;  // drawn where its nearest copy would be
                if (!shared) {
                    r.lampsChosen = true;
                    for (size_t i = 0; i < lamps_.size(); ++i)
                        if (run.group & (uint64_t{1} << i))
                            r.lamps[static_cast<size_t>(r.lampCount++)] = static_cast<uint8_t>(i);
                }
                items_.push_back(r);
                item.caster = false;
            }
            if (inView == 0 && casters > 0) items_.push_back(item);
        }
        // Static creeps in from 16 m and thickens fast over the last few steps.
        const float near = std::clamp((16.0f - nearestHunter) / 13.0f, 0.0f, 1.0f);
        stats_.staticAmount = near * near * near * 0.6f;
        // A scare's glitch overlay tears the same picture, at every quality.
        for (eng::GlitchOverlay* g : *scene->ComponentsOfType<eng::GlitchOverlay>())
            if (g->enabled && g->object().activeInHierarchy())
                glitch_ = std::max(glitch_, std::clamp(g->strength, 0.0f, 1.0f));
        stats_.staticAmount = std::max(stats_.staticAmount, glitch_);

        std::vector<bool> used(lamps_.size(), false);
        for (Item& it : items_) {
            if (!it.inView) continue;
            if (it.lampsChosen) {
                for (int i = 0; i < it.lampCount; ++i)
                    used[it.lamps[static_cast<size_t>(i)]] = true;
                continue;
            }
            for (size_t i = 0; i < lamps_.size() && it.lampCount < maxLamps; ++i)
                if (glm::length(lamps_[i].pos - it.centre) < lamps_[i].range + it.radius) {
                    it.lamps[static_cast<size_t>(it.lampCount++)] = static_cast<uint8_t>(i);
                    used[i] = true;
                }
        }
        stats_.lights = static_cast<int>(std::count(used.begin(), used.end(), true));
        stats_.flashlight = flashlight != nullptr;

        // The flashlight: where it shines from, how strong its charge leaves it.
        float beam = 0.0f;
        if (flashlight) {
            const float share = ChargeShare(*flashlight);
            beam = 1.0f;
            if (share < 0.2f) {
                // The last fifth: the beam fades towards a glow and sputters, worse near the end.
                const float low = share / 0.2f;
                const float sputter = glm::smoothstep(0.55f, 0.9f, Waver(now * 1.3f, 4.0f));
                beam = (0.25f + 0.75f * low) *
                       (1.0f - (1.0f - low) * (0.35f * Waver(now * 2.0f, 1.0f) + 0.55f * sputter));
            }
        }
        stats_.beam = beam;
        FrameLight& f = frameLight_;
        f = {};
        f.viewProj = viewProj;
        f.eye = eye_;
        // The scene's ambient is a light level; kept faint, so without a light the level is
        // close to black and its lamps are what the player sees by.
        f.ambient = Rgb(settings->ambient) * 0.35f;
        f.fogColor = Rgb(settings->fogColor);
        f.fogDensity = settings->fogDensity;
        f.drawDistance = drawDistance;
        if (flashlight) {
            f.spotPos = from;
            f.spotDir = forward;
            f.spotRight = ct.right();
            f.spotUp = ct.up();
            f.spotColor = LinearRgb(flashlight->color) * flashlight->intensity * 2.4f * beam;
            f.spotCone = glm::vec3(std::tan(glm::radians(30.0f)), 0.02f * beam, range);
        }
        if (shadows) {
            // The shadow map sees what the beam sees, as far as it reaches.
            const glm::mat4 lightView = glm::lookAtLH(
                from, from + forward,
                std::abs(forward.y) > 0.99f ? ct.forward() + ct.up() : glm::vec3(0, 1, 0));
            const glm::mat4 lightProj =
                glm::perspectiveLH_NO(glm::radians(64.0f), 1.0f, 0.1f, range);
            f.shadowMat = lightProj * lightView;
        }
    }

    // Straight into the window when the frame needs no screen pass over it (native size, no
    // static); else into a target of the quality's resolution, stretched onto the window
    // through the screen effects.
    const bool direct = quality_.resolutionScale >= 0.999f && stats_.staticAmount < 0.002f;
    const int w =
        direct ? width
               : std::max(1, static_cast<int>(std::lround(width * quality_.resolutionScale)));
    const int h =
        direct ? height
               : std::max(1, static_cast<int>(std::lround(height * quality_.resolutionScale)));
    const unsigned target = direct ? 0 : (EnsureTarget(w, h), fbo_);
    // Grain and vignette go on with the scene, at its resolution, unless the screen pass has the
    // static to add over them.
    const bool screenPass = stats_.staticAmount >= 0.002f && scene && camera &&
                            (quality_.screenEffects || glitch_ > 0.0f);
    frameFeatures_ = quality_.screenEffects && !screenPass ? kScreenFx : 0u;
    frameLight_.viewport = glm::vec2(static_cast<float>(w), static_cast<float>(h));
    frameLight_.grain = quality_.screenEffects ? 0.045f : 0.0f;
    frameLight_.grainSeed =
        std::fmod(static_cast<float>(frame_ % 6000) / 60.0f * 7.0f, 1.0f) * 57.0f;

    glDisable(GL_CULL_FACE);
    cull_ = 0;
    if (scene && camera && stats_.flashlight && quality_.shadowSize > 0) {
        EnsureShadowMap(quality_.shadowSize);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        depthProgram_.Use();
        bound_ = nullptr;
        glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &frameLight_.shadowMat[0][0]);
        depthPassViewProj_ = frameLight_.shadowMat;
        depthInstanced_ = false;
        pass_ = Pass::Shadow;
        // Depth alone comes out the same in any order: the lone visuals first, then the
        // batches, so the driver changes program once.
        for (bool batched : {false, true})
            for (const Item& it : items_)
                if (it.caster && (it.batch != nullptr) == batched) DrawItem(it);
        pass_ = Pass::Color;
        glDisable(GL_POLYGON_OFFSET_FILL);
        stats_.shadowed = true;
        frameFeatures_ |= kShadow | (quality_.shadowTaps > 1 ? kSoftShadow : 0u);
        frameLight_.shadowTexel = 1.0f / static_cast<float>(shadowSize_);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    glClearColor(settings->background.r, settings->background.g, settings->background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (scene && camera) {
        std::vector<const Item*> opaque, blended;
        for (const Item& it : items_)
            if (it.inView) (it.transparent ? blended : opaque).push_back(&it);
        std::sort(opaque.begin(), opaque.end(),
                  [](const Item* a, const Item* b) { return a->distance < b->distance; });
        std::sort(blended.begin(), blended.end(),
                  [](const Item* a, const Item* b) { return a->distance > b->distance; });

        ApplyFiltering();
        if (stats_.shadowed) {
            glActiveTexture(GL_TEXTURE4);
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
        }
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, cookie_);
        glActiveTexture(GL_TEXTURE0);

        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        if (quality_.relief) {
            // Depth first, so the costly shading below runs once a pixel, for the nearest
            // surface; Low's plain shading costs less than the extra pass. Only walls, floors
            // and the like go in it, boxes and planes that cover much of the view with a few
            // triangles: a detailed model costs more to pass twice than its few hidden pixels
            // cost to shade, and it still writes its depth as it is drawn below.
            depthProgram_.Use();
            bound_ = nullptr;
            glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &viewProj[0][0]);
            depthPassViewProj_ = viewProj;
            depthInstanced_ = false;
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            pass_ = Pass::Depth;
            for (bool batched : {false, true})
                for (const Item* it : opaque)
                    if ((it->batch != nullptr) == batched && Occluder(*it)) DrawItem(*it);
            pass_ = Pass::Color;
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthFunc(GL_LEQUAL);
        }
        // Opaque near to far, so the depth test rejects hidden walls early. A busy frame is
        // handed over in parts: a software rasterizer starts on what it has while the rest is
        // still being sent, instead of waiting for all of it. A light frame gains nothing.
        const bool inParts = opaque.size() >= 32;
        if (inParts) glFlush();
        const size_t part = inParts ? opaque.size() / 3 : opaque.size();
        for (size_t i = 0; i < opaque.size(); ++i) {
            DrawItem(*opaque[i]);
            if (inParts && (i + 1) % part == 0) glFlush();
        }
        glDepthFunc(GL_LESS);
        if (frameFeatures_ & kScreenFx) DrawBackdrop(settings->background);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item* it : blended) DrawItem(*it);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        for (const auto* list : {&opaque, &blended})
            for (const Item* it : *list) {
                stats_.drawn += it->count;
                if (it->batch) stats_.batched += it->count;
            }
    }
    std::erase_if(motion_, [&](const auto& kv) { return frame_ - kv.second.seen > 60; });
    Cull(0);  // the 2D drawing after this draws both sides
    glFrontFace(GL_CCW);

    glDisable(GL_DEPTH_TEST);
    if (!direct) PostPass(width, height, w, h, screenPass);
    glViewport(0, 0, width, height);
}

void SceneRenderer::Cull(int winding) {
    if (winding == cull_) return;
    if (winding == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        if (cull_ == 0 || cull_ == kCullUnset) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        // The view is left-handed: a face wound counter-clockwise seen from outside comes out
        // clockwise on the screen.
        glFrontFace(winding > 0 ? GL_CW : GL_CCW);
    }
    cull_ = winding;
}

bool SceneRenderer::Occluder(const Item& item) {
    const Mesh* mesh = nullptr;
    if (item.batch)
        mesh = item.batch->mesh;
    else if (item.visual->kind == eng::Visual::Kind::Box ||
             item.visual->kind == eng::Visual::Kind::Plane)
        mesh = &MeshOf(*item.visual);
    return mesh == &cube_ || mesh == &plane_;
}

void SceneRenderer::DrawBackdrop(const eng::Color& background) {
    // Only where nothing was drawn: the far plane fails the depth test everywhere else.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    backdropProgram_.Use();
    bound_ = nullptr;
    backdropProgram_.Set("uBackground", Rgb(background));
    backdropProgram_.Set("uGrain", frameLight_.grain);
    backdropProgram_.Set("uGrainSeed", frameLight_.grainSeed);
    backdropProgram_.Set("uViewport", frameLight_.viewport);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::PostPass(int width, int height, int w, int h, bool effects) {
    if (!effects) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    postProgram_.Use();
    postProgram_.Set("uTime", static_cast<float>(frame_ % 6000) / 60.0f);
    postProgram_.Set("uStatic", stats_.staticAmount);
    postProgram_.Set("uGrain", frameLight_.grain);
    postProgram_.Set("uGrainSeed", frameLight_.grainSeed);
    postProgram_.Set("uResolution",
                     glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color,
                             bool emissive, unsigned texture, const Surface* surface,
                             glm::vec3 size, const StaticBatches::Batch* batch) {
    // A solid's far side is hidden behind its near side: skipped, it costs neither the
    // triangle setup nor, where it would come first, its pixels. A mirrored placement turns
    // the winding round (a batch holds none).
    int winding = mesh.closedWinding();
    if (!batch && glm::determinant(glm::mat3(model)) < 0.0f) winding = -winding;
    Cull(winding);
    if (pass_ != Pass::Color) {
        if ((batch != nullptr) != depthInstanced_) {
            depthInstanced_ = batch != nullptr;
            if (depthInstanced_)
                batches_.UseDepth(depthPassViewProj_);
            else
                depthProgram_.Use();
        }
        if (batch) {
            if (pass_ == Pass::Shadow)
                batches_.Draw(*batch, StaticBatches::kCasters, 0,
                              batch->count[StaticBatches::kCasters]);
            else
                batches_.Draw(*batch, StaticBatches::kInView, drawing_->first, drawing_->count);
            return;
        }
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &model[0][0]);
        mesh.Draw();
        return;
    }
    unsigned features = frameFeatures_ & kScreenFx;
    if (batch) features |= kInstanced;
    if (texture) features |= kTextured;
    if (surface) features |= kMaterial;
    if (emissive) {
        features |= kEmissive;
    } else {
        const unsigned spot = drawing_ ? drawing_->spot : 0u;
        features |= spot;
        if (spot == kSpot) {
            features |= frameFeatures_ & (kShadow | kSoftShadow);
            if (quality_.relief) features |= kSpecular;
        }
        if (surface && quality_.relief)
            features |= kRelief | (quality_.normalMaps ? kNormalMap : 0u);
    }
    const int count = !emissive && drawing_ ? drawing_->lampCount : 0;
    features |= static_cast<unsigned>(count) << kLampShift;
    Variant* v = VariantFor(features);
    if (!v) return;
    Use(*v);
    if (count > 0 && v->lampsFor != drawing_) {
        v->lampsFor = drawing_;
        glm::vec4 pos[kMaxLights];
        glm::vec3 colour[kMaxLights];
        for (int i = 0; i < count; ++i) {
            const Lamp& l = lamps_[drawing_->lamps[static_cast<size_t>(i)]];
            pos[i] = glm::vec4(l.pos, l.range);
            colour[i] = l.color;
        }
        glUniform4fv(v->lightPos, count, &pos[0].x);
        glUniform3fv(v->lightColor, count, &colour[0].x);
    }
    if (!batch) {  // a batch's instances bring their own placement, colour and size
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(v->model, 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(v->normalMat, 1, GL_FALSE, &normal[0][0]);
        if (surface) glUniform3fv(v->size, 1, &size.x);
    }
    glUniform4fv(v->color, 1, &color.x);
    if (surface) glUniform1f(v->tile, surface->tileMetres);
    glUniform1f(v->gloss, surface ? surface->gloss : 0.3f);
    if (surface && (features & kRelief)) glUniform1f(v->bump, surface->bump);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (surface) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, surface->albedo);
        if (features & kNormalMap) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, surface->normal);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    if (batch)
        batches_.Draw(*batch, StaticBatches::kInView, drawing_->first, drawing_->count);
    else
        mesh.Draw();
}

void SceneRenderer::DrawItem(const Item& item) {
    drawing_ = &item;
    if (const StaticBatches::Batch* b = item.batch) {
        DrawMesh(*b->mesh, glm::mat4(1.0f), glm::vec4(1.0f), b->emissive, 0,
                 SurfaceFor(b->material), glm::vec3(1.0f), b);
        return;
    }
    const eng::Visual& v = *item.visual;
    const glm::vec4 color = Rgba(v.color);
    const glm::vec3 scale = v.transform().lossyScale();
    switch (v.kind) {
        case eng::Visual::Kind::Box:
        case eng::Visual::Kind::Plane: {
            const glm::vec3 size = StaticBatches::DrawnSize(v);
            DrawMesh(MeshOf(v), glm::scale(item.world, size), color, v.emissive, 0,
                     SurfaceFor(v.material), size * scale);
            break;
        }
        case eng::Visual::Kind::Figure:
            DrawFigure(v, item.world);
            break;
        case eng::Visual::Kind::Billboard: {
            if (pass_ != Pass::Color) break;
            // Turns about its upright axis to face the camera.
            const glm::vec3 p(item.world[3]);
            const glm::vec3 away = p - eye_;
            const float yaw = std::atan2(away.x, away.z);
            glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
            m = glm::rotate(m, yaw, {0, 1, 0});
            m = glm::scale(m, {v.size.x * scale.x, v.size.y * scale.y, 1.0f});
            const GlTexture* pic = pictures_.Get(v.style);
            DrawMesh(quad_, m, color, v.emissive, pic ? pic->id() : 0);
            break;
        }
        case eng::Visual::Kind::Text: {
            if (pass_ != Pass::Color) break;
            const GlTexture* tex = text_.Get(v.text, 64, 0, TextAlign::Center);
            if (!tex) break;
            const float height = v.size.y > 0 ? v.size.y : 1.0f;
            const float width = height * static_cast<float>(tex->width()) /
                                static_cast<float>(std::max(tex->height(), 1));
            DrawMesh(quad_, glm::scale(item.world, {width, height, 1.0f}), color, v.emissive,
                     tex->id());
            break;
        }
        case eng::Visual::Kind::Light:
            break;
    }
}

void SceneRenderer::DrawFigure(const eng::Visual& v, const glm::mat4& world) {
    FigureMotion& m = motion_[&v];
    const glm::vec3 pos(world[3]);
    if (m.seen == 0) m.lastPosition = pos;
    const float moved = glm::length(glm::vec2(pos.x - m.lastPosition.x, pos.z - m.lastPosition.z));
    if (pass_ == Pass::Color) {
        m.lastPosition = pos;
        m.seen = frame_;
    }
    const float height = v.size.y > 0 ? v.size.y : 2.0f;

    // The pose: from the figure's Animator when it has the creature's parameters, else guessed
    // from how it moves.
    float walk = moved > 1e-4f ? 1.0f : 0.0f, run = 0.0f, scream = 0.0f;
    if (const auto* anim = v.object().GetComponent<eng::Animator>()) {
        const auto& params = anim->controller().parameters;
        auto param = [&](const char* name) {
            return params.count(name) && anim->GetBool(name) ? 1.0f : 0.0f;
        };
        if (params.count("IsWalking") || params.count("IsRunning") || params.count("IsScream")) {
            walk = param("IsWalking");
            run = param("IsRunning");
            scream = param("IsScream");
            if (scream > 0) walk = run = 0;
        }
    }
    if (pass_ == Pass::Color) {
        const float rate = 1.0f / 60.0f;
        m.amount += (std::max(walk, run) - m.amount) * 0.15f;
        m.scream += (scream - m.scream) * 0.12f;
        m.run += (run - m.run) * 0.1f;
        // Strides per second: a run is quicker and longer.
        m.phase +=
            rate * (5.5f + 4.5f * m.run) / std::max(height * 0.5f, 0.5f) * std::max(m.amount, 0.0f);
        m.idle += rate;
    }

    const FigureLook& look = FigureLook::For(v.style, Rgb(v.color));
    glm::mat4 base = glm::scale(world, glm::vec3(height));
    // A run leans into it; a scream throws the chest back.
    base = glm::rotate(base, glm::radians(12.0f * m.run * m.amount - 6.0f * m.scream), {1, 0, 0});
    const float bob = std::abs(std::sin(m.phase)) * 0.012f * m.amount;
    base = glm::translate(base, {0, bob, 0});
    const float swing = std::sin(m.phase) * look.swingDegrees * (1.0f + 0.8f * m.run) * m.amount;
    const float breathe = std::sin(m.idle * 1.7f) * 1.5f * (1.0f - m.amount);
    for (const FigurePart& part : look.parts) {
        glm::mat4 pm = base;
        if (part.limb != Limb::None) {
            const bool left = part.limb == Limb::LeftArm || part.limb == Limb::LeftLeg;
            const bool arm = part.limb == Limb::LeftArm || part.limb == Limb::RightArm;
            // Arms swing against the leg on their own side.
            float angle = swing * (left ? 1.0f : -1.0f) * (arm ? -1.0f : 1.0f);
            float spread = 0.0f;
            if (arm) {
                angle += breathe;
                // A scream raises both arms high and wide.
                angle = glm::mix(angle, -160.0f, m.scream);
                spread = (left ? -1.0f : 1.0f) * 25.0f * m.scream;
            }
            pm = glm::translate(pm, part.pivot);
            if (spread != 0) pm = glm::rotate(pm, glm::radians(spread), {0, 0, 1});
            pm = glm::rotate(pm, glm::radians(angle), {1, 0, 0});
            pm = glm::translate(pm, part.centre - part.pivot);
        } else if (part.centre.y > look.neck) {
            // The head tilts back in a scream, and sways a little while standing.
            const glm::vec3 neck(0, look.neck, part.centre.z * 0.3f);
            pm = glm::translate(pm, neck);
            pm = glm::rotate(pm, glm::radians(-28.0f * m.scream + breathe), {1, 0, 0});
            pm = glm::rotate(pm, glm::radians(8.0f * m.scream), {0, 0, 1});
            pm = glm::translate(pm, part.centre - neck);
        } else {
            pm = glm::translate(pm, part.centre);
        }
        if (part.tiltDegrees != 0) pm = glm::rotate(pm, glm::radians(part.tiltDegrees), {1, 0, 0});
        pm = glm::scale(pm, part.scale);
        const Mesh* mesh = &cube_;
        switch (part.shape) {
            case Shape::Cube:
                mesh = &cube_;
                break;
            case Shape::Sphere:
                mesh = &sphere_;
                break;
            case Shape::Cylinder:
                mesh = &cylinder_;
                break;
            case Shape::Cone:
                mesh = &cone_;
                break;
            case Shape::Limb:
                mesh = &limb_;
                break;
            case Shape::Torso:
                mesh = &torso_;
                break;
        }
        if (pass_ == Pass::Shadow && part.emissive) continue;
        DrawMesh(*mesh, pm, glm::vec4(part.color, 1.0f), part.emissive || v.emissive, 0);
    }
}

}  // namespace karanlik
