#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/scene/reflect.h"
#include "render/figure_look.h"
#include "render/material_image.h"
#include "render/mesh_builder.h"
#include "render/picture_cache.h"
#include "render/text_cache.h"

namespace karanlik {
namespace {

constexpr int kMaxLights = 8;

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aPaint;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uSize;      // the mesh's extents in metres, for materials
uniform float uTile;     // metres per copy of the material's texture
uniform mat4 uShadowMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vPaint;
out vec3 vTangent;
out vec3 vBitangent;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vPaint = aPaint;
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
    vUv = uTile > 0.0 ? vec2(dot(p, t), dot(p, b)) / uTile : aUv;
    vTangent = mat3(uModel) * t;
    vBitangent = mat3(uModel) * b;
    vShadow = uShadowMat * w;
    gl_Position = uViewProj * w;
}
)";

const char* const kFragment = R"(#version 330 core
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vPaint;
in vec3 vTangent;
in vec3 vBitangent;
in vec4 vShadow;
uniform vec4 uColor;
uniform int uEmissive;
uniform int uTextured;
uniform sampler2D uTex;
uniform int uMaterial;
uniform sampler2D uAlbedo;
uniform sampler2D uRelief;
uniform float uGloss;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uDrawDistance;
uniform vec3 uEye;
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];   // xyz, range
uniform vec3 uLightColor[MAX_LIGHTS]; // colour times intensity, linear
uniform int uSpotOn;
uniform vec3 uSpotPos;
uniform vec3 uSpotDir;
uniform vec3 uSpotRight;
uniform vec3 uSpotUp;
uniform vec3 uSpotColor;
uniform vec3 uSpotCone;               // tan of the outer half-angle, spill, range
uniform sampler2D uCookie;
uniform int uShadowOn;
uniform int uShadowTaps;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uExposure;
out vec4 oColor;
// Colours are written as the eye sees them (sRGB); light adds up in linear terms. A square
// is near enough the display's curve and far cheaper on a software renderer than pow().
vec3 Linear(vec3 c) { return c * c; }
// A filmic curve: a bright face in the beam rolls off to a pale tone instead of clipping white.
vec3 ToneMap(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }
float Shadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (vShadow.w <= 0.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
    p.z -= 0.0015;
    if (uShadowTaps <= 1) return texture(uShadowMap, p);
    float s = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2((i & 1) == 0 ? -0.75 : 0.75, i < 2 ? -0.75 : 0.75) * uShadowTexel;
        s += texture(uShadowMap, vec3(p.xy + o, p.z));
    }
    return s * 0.25;
}
void main() {
    vec4 base = vec4(vPaint.rgb * mix(vec3(1.0), uColor.rgb, vPaint.a), uColor.a);
    if (uTextured != 0) base *= texture(uTex, vUv);
    if (base.a < 0.02) discard;
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    float eyeDist = length(toEye);
    if (dot(n, toEye) < 0.0) n = -n;  // both sides of a plane or quad catch the light
    if (uMaterial != 0) {
        base.rgb *= texture(uAlbedo, vUv).rgb * 1.6;
        vec3 r = texture(uRelief, vUv).xyz * 2.0 - 1.0;
        vec3 t = normalize(vTangent - n * dot(n, vTangent));
        vec3 b = normalize(vBitangent - n * dot(n, vBitangent));
        n = normalize(t * r.x + b * r.y + n * max(r.z, 0.2));
    }
    base.rgb = Linear(base.rgb);
    vec3 rgb;
    if (uEmissive != 0) {
        rgb = base.rgb;
    } else {
        vec3 v = toEye / max(eyeDist, 1e-4);
        vec3 light = uAmbient;
        vec3 shine = vec3(0.0);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = max(length(d), 1e-4);
            float att = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
            vec3 l = d / dist;
            light += uLightColor[i] * (att * att) * max(dot(n, l), 0.0);
        }
        if (uSpotOn != 0) {
            vec3 d = uSpotPos - vWorld;
            float dist = max(length(d), 1e-4);
            vec3 l = d / dist;
            vec3 fromLamp = -d;
            float ahead = dot(fromLamp, uSpotDir);
            float beam = 0.0;
            if (ahead > 0.0) {
                vec2 c = vec2(dot(fromLamp, uSpotRight), dot(fromLamp, uSpotUp)) / (ahead * uSpotCone.x);
                beam = texture(uCookie, c * 0.5 + 0.5).r;
            }
            float r = dist / uSpotCone.z;
            float att = clamp(1.0 - r * r, 0.0, 1.0);
            att *= att;
            float shadow = uShadowOn != 0 ? Shadow() : 1.0;
            float ndl = max(dot(n, l), 0.0);
            float lit = (beam * shadow + uSpotCone.y) * att;
            light += uSpotColor * lit * (0.15 + 0.85 * ndl);
            vec3 h = normalize(l + v);
            shine += uSpotColor * beam * shadow * att * ndl * uGloss *
                     pow(max(dot(n, h), 0.0), 8.0 + 56.0 * uGloss);
        }
        rgb = base.rgb * light + shine;
    }
    float fog = exp(-uFogDensity * eyeDist);
    fog *= 1.0 - smoothstep(uDrawDistance * 0.8, uDrawDistance, eyeDist);
    rgb = mix(Linear(uFogColor), rgb, fog);
    rgb = uEmissive != 0 ? rgb : ToneMap(rgb * uExposure);
    oColor = vec4(sqrt(rgb), base.a);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole screen; the frame is read from the scene's target.
const char* const kPostVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uFrame;
uniform float uTime;
uniform float uStatic;
uniform float uGrain;
uniform vec2 uResolution;
out vec4 oColor;
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
void main() {
    vec2 uv = vUv;
    vec2 d = vUv - 0.5;
    float vignette = 1.0 - smoothstep(0.25, 0.75, dot(d, d) * 2.2);
    float grain = (Hash(vUv * uResolution + fract(uTime * 7.0) * 57.0) - 0.5) * uGrain;
    if (uStatic < 0.002) {
        oColor = vec4(texture(uFrame, uv).rgb * vignette + grain, 1.0);
        return;
    }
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
    oColor = vec4(c * vignette + grain, 1.0);
}
)";

glm::vec3 Rgb(const eng::Color& c) { return {c.r, c.g, c.b}; }
// A light's colour in the shader's linear terms (the ambient is a light level, used as is).
glm::vec3 LinearRgb(const eng::Color& c) { return Rgb(c) * Rgb(c); }
glm::vec4 Rgba(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }

bool IsFlashlight(const eng::Visual& v) { return v.style == "flashlight"; }

}  // namespace

struct SceneRenderer::Uniforms {
    GLint model, normalMat, color, emissive, textured, material, size, tile, gloss;
};

struct SceneRenderer::Item {
    const eng::Visual* visual;
    glm::mat4 world;
    float distance;
    bool transparent;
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
    if (flatNormal_) glDeleteTextures(1, &flatNormal_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    for (auto& [name, surface] : surfaces_) {
        glDeleteTextures(1, &surface.albedo);
        glDeleteTextures(1, &surface.normal);
    }
}

bool SceneRenderer::Init(std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    if (!depthProgram_.Build(kDepthVertex, kDepthFragment, error)) return false;
    if (!postProgram_.Build(kPostVertex, kPostFragment, error)) return false;
    auto& p = program_;
    u_ = std::make_unique<Uniforms>(
        Uniforms{p.Location("uModel"), p.Location("uNormalMat"), p.Location("uColor"),
                 p.Location("uEmissive"), p.Location("uTextured"), p.Location("uMaterial"),
                 p.Location("uSize"), p.Location("uTile"), p.Location("uGloss")});
    depthModel_ = depthProgram_.Location("uModel");
    p.Use();
    p.Set("uTex", 0);
    p.Set("uAlbedo", 1);
    p.Set("uRelief", 2);
    p.Set("uCookie", 3);
    p.Set("uShadowMap", 4);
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
    // Low quality lights materials without their relief.
    const uint8_t flat[4] = {128, 128, 255, 128};
    glGenTextures(1, &flatNormal_);
    glBindTexture(GL_TEXTURE_2D, flatNormal_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, flat);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
}

void SceneRenderer::Render(eng::Scene* scene, int width, int height) {
    stats_ = {};
    glitch_ = 0.0f;
    ++frame_;
    const float now = static_cast<float>(frame_) / 60.0f;
    if (scene != lastScene_) {
        motion_.clear();
        lastScene_ = scene;
    }
    eng::SceneSettings defaults;
    const eng::SceneSettings* settings =
        scene ? scene->FindExtension<eng::SceneSettings>() : nullptr;
    if (!settings) settings = &defaults;

    // The scene is drawn into a target of the quality's resolution, then stretched onto the
    // window, through the screen effects where the quality has them.
    const int w = std::max(1, static_cast<int>(std::lround(width * quality_.resolutionScale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * quality_.resolutionScale)));
    EnsureTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, w, h);
    glClearColor(settings->background.r, settings->background.g, settings->background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const eng::Camera* camera = scene ? eng::Camera::Main(*scene) : nullptr;
    if (scene && camera) {
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        // A parallel view (a map) sees all of its depth.
        const float drawDistance = camera->orthographic
                                       ? camera->farClip
                                       : std::min(quality_.drawDistance, camera->farClip);
        eye_ = camera->transform().position();
        const glm::vec3 forward = camera->transform().forward();
        glm::mat4 proj =
            camera->orthographic
                ? camera->Projection(aspect)
                : glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, camera->nearClip,
                                        std::max(drawDistance, camera->nearClip * 2));
        const glm::mat4 viewProj = proj * camera->View();

        // Gather what is shown this frame.
        items_.clear();
        struct LightPick {
            glm::vec3 pos, color;
            float range, score;
        };
        std::vector<LightPick> lights;
        const eng::Visual* flashlight = nullptr;
        float nearestHunter = 1e9f;
        // The scene's list of visuals is kept between frames; only the shown ones are drawn.
        for (eng::Visual* v : *scene->ComponentsOfType<eng::Visual>()) {
            if (!v->enabled || !v->object().activeInHierarchy()) continue;
            const eng::Transform& t = v->transform();
            if (v->kind == eng::Visual::Kind::Light) {
                if (IsFlashlight(*v)) {
                    if (!flashlight) flashlight = v;
                    continue;
                }
                const glm::vec3 p = t.position();
                const float d = glm::length(p - eye_);
                if (d - v->range > drawDistance || v->intensity <= 0) continue;
                float strength = v->intensity;
                if (v->flicker > 0) {
                    const float seed = p.x * 1.7f + p.z * 3.1f;
                    // Mostly steady, with now and then a drop.
                    const float drop = glm::smoothstep(0.7f, 0.95f, Waver(now * 0.6f, seed));
                    strength *= 1.0f - v->flicker * (0.25f * Waver(now, seed) + 0.7f * drop);
                }
                lights.push_back({p, LinearRgb(v->color) * strength, v->range, d - v->range});
                continue;
            }
            const glm::mat4 world = t.localToWorld();
            const glm::vec3 p(world[3]);
            if (v->kind == eng::Visual::Kind::Figure && FigureLook::CreatureIndex(v->style) >= 0 &&
                v->object().GetComponent<eng::Animator>())
                nearestHunter = std::min(nearestHunter, glm::length(p - eye_));
            const glm::vec3 s = t.lossyScale() * v->size;
            const float radius = 0.5f * glm::length(s);
            const float d = glm::length(p - eye_);
            // Behind the camera or past the draw distance: skip.
            if (d - radius > drawDistance ||
                (d > radius && glm::dot(p - eye_, forward) < -radius)) {
                ++stats_.culled;
                continue;
            }
            const bool transparent = v->color.a < 0.999f ||
                                     v->kind == eng::Visual::Kind::Billboard ||
                                     v->kind == eng::Visual::Kind::Text;
            items_.push_back({v, world, d, transparent});
        }
        // Static creeps in from 16 m and thickens fast over the last few steps.
        const float near = std::clamp((16.0f - nearestHunter) / 13.0f, 0.0f, 1.0f);
        stats_.staticAmount = near * near * near * 0.6f;
        // A scare's glitch overlay tears the same picture, at every quality.
        for (eng::GlitchOverlay* g : *scene->ComponentsOfType<eng::GlitchOverlay>())
            if (g->enabled && g->object().activeInHierarchy())
                glitch_ = std::max(glitch_, std::clamp(g->strength, 0.0f, 1.0f));
        stats_.staticAmount = std::max(stats_.staticAmount, glitch_);
        std::sort(lights.begin(), lights.end(),
                  [](const LightPick& a, const LightPick& b) { return a.score < b.score; });
        const int lightCount = std::min<int>(static_cast<int>(lights.size()),
                                             std::min(quality_.maxLights, kMaxLights));

        std::vector<const Item*> opaque, blended;
        for (const Item& it : items_) (it.transparent ? blended : opaque).push_back(&it);
        std::sort(opaque.begin(), opaque.end(),
                  [](const Item* a, const Item* b) { return a->distance < b->distance; });
        std::sort(blended.begin(), blended.end(),
                  [](const Item* a, const Item* b) { return a->distance > b->distance; });

        // The flashlight: where it shines from, how strong its charge leaves it.
        const eng::Transform& ct = camera->transform();
        const glm::vec3 from = eye_ + ct.right() * 0.15f - ct.up() * 0.12f;
        const float outerDegrees = 30.0f;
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
        glm::mat4 shadowMat(0.0f);
        if (flashlight && quality_.shadowSize > 0) {
            // The shadow map sees what the beam sees, as far as it reaches.
            EnsureShadowMap(quality_.shadowSize);
            const float range = std::max(flashlight->range, 0.5f);
            const glm::mat4 lightView = glm::lookAtLH(
                from, from + forward,
                std::abs(forward.y) > 0.99f ? ct.forward() + ct.up() : glm::vec3(0, 1, 0));
            const glm::mat4 lightProj =
                glm::perspectiveLH_NO(glm::radians(outerDegrees * 2.0f + 4.0f), 1.0f, 0.1f, range);
            shadowMat = lightProj * lightView;
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glViewport(0, 0, shadowSize_, shadowSize_);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 2.0f);
            depthProgram_.Use();
            depthProgram_.Set("uLightViewProj", shadowMat);
            shadowPass_ = true;
            for (const Item* it : opaque)
                if (it->distance < range + 4.0f) DrawItem(*it);
            shadowPass_ = false;
            glDisable(GL_POLYGON_OFFSET_FILL);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            glViewport(0, 0, w, h);
            stats_.shadowed = true;
        }

        ApplyFiltering();
        program_.Use();
        auto& p = program_;
        p.Set("uViewProj", viewProj);
        p.Set("uEye", eye_);
        // The scene's ambient is a light level; kept faint, so without a light the level is
        // close to black and its lamps are what the player sees by.
        p.Set("uAmbient", Rgb(settings->ambient) * 0.35f);
        p.Set("uFogColor", Rgb(settings->fogColor));
        p.Set("uFogDensity", settings->fogDensity);
        p.Set("uDrawDistance", drawDistance);
        p.Set("uExposure", 0.85f);
        glm::vec4 lightPos[kMaxLights];
        glm::vec3 lightColor[kMaxLights];
        for (int i = 0; i < lightCount; ++i) {
            lightPos[i] = glm::vec4(lights[static_cast<size_t>(i)].pos,
                                    std::max(lights[static_cast<size_t>(i)].range, 0.01f));
            lightColor[i] = lights[static_cast<size_t>(i)].color;
        }
        p.Set("uLightCount", lightCount);
        if (lightCount > 0) {
            glUniform4fv(p.Location("uLightPos"), lightCount, &lightPos[0].x);
            glUniform3fv(p.Location("uLightColor"), lightCount, &lightColor[0].x);
        }
        stats_.lights = lightCount;
        stats_.flashlight = flashlight != nullptr;
        p.Set("uSpotOn", flashlight ? 1 : 0);
        p.Set("uShadowOn", stats_.shadowed ? 1 : 0);
        p.Set("uShadowTaps", quality_.shadowTaps);
        p.Set("uShadowMat", shadowMat);
        if (stats_.shadowed) {
            p.Set("uShadowTexel", 1.0f / static_cast<float>(shadowSize_));
            glActiveTexture(GL_TEXTURE4);
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
        }
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, cookie_);
        glActiveTexture(GL_TEXTURE0);
        if (flashlight) {
            const glm::vec3 color =
                LinearRgb(flashlight->color) * flashlight->intensity * 2.4f * beam;
            // A faint spill around the beam keeps the player's surroundings readable.
            const glm::vec3 cone(std::tan(glm::radians(outerDegrees)), 0.02f * beam,
                                 std::max(flashlight->range, 0.5f));
            p.Set("uSpotPos", from);
            p.Set("uSpotDir", forward);
            p.Set("uSpotRight", ct.right());
            p.Set("uSpotUp", ct.up());
            p.Set("uSpotColor", color);
            p.Set("uSpotCone", cone);
        }

        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // Opaque near to far, so the depth test rejects hidden walls early.
        for (const Item* it : opaque) DrawItem(*it);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item* it : blended) DrawItem(*it);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        stats_.drawn = static_cast<int>(items_.size());
    }
    std::erase_if(motion_, [&](const auto& kv) { return frame_ - kv.second.seen > 60; });

    glDisable(GL_DEPTH_TEST);
    PostPass(width, height, w, h, scene && camera);
    glViewport(0, 0, width, height);
}

void SceneRenderer::PostPass(int width, int height, int w, int h, bool drewScene) {
    // Grain and vignette belong to a view through a camera; a bare background stays bare.
    if ((!quality_.screenEffects && glitch_ <= 0.0f) || !drewScene) {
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
    postProgram_.Set("uGrain", quality_.screenEffects ? 0.045f : 0.0f);
    postProgram_.Set("uResolution",
                     glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color,
                             bool emissive, unsigned texture, const Surface* surface,
                             glm::vec3 size) {
    if (shadowPass_) {
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &model[0][0]);
        mesh.Draw();
        return;
    }
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(u_->model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(u_->normalMat, 1, GL_FALSE, &normal[0][0]);
    glUniform4fv(u_->color, 1, &color.x);
    glUniform1i(u_->emissive, emissive ? 1 : 0);
    glUniform1i(u_->textured, texture ? 1 : 0);
    const bool textured = surface && quality_.relief;
    glUniform1i(u_->material, surface ? 1 : 0);
    glUniform1f(u_->tile, surface ? surface->tileMetres : 0.0f);
    glUniform1f(u_->gloss, surface ? surface->gloss : 0.3f);
    glUniform3fv(u_->size, 1, &size.x);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (surface) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, surface->albedo);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, textured ? surface->normal : flatNormal_);
        glActiveTexture(GL_TEXTURE0);
    }
    mesh.Draw();
}

void SceneRenderer::DrawItem(const Item& item) {
    const eng::Visual& v = *item.visual;
    const glm::vec4 color = Rgba(v.color);
    const glm::vec3 scale = v.transform().lossyScale();
    switch (v.kind) {
        case eng::Visual::Kind::Box: {
            const Mesh* model = ModelFor(v.model);
            DrawMesh(model ? *model : cube_, glm::scale(item.world, v.size), color, v.emissive, 0,
                     SurfaceFor(v.material), v.size * scale);
            break;
        }
        case eng::Visual::Kind::Plane: {
            const glm::vec3 size(v.size.x, 1.0f, v.size.z);
            DrawMesh(plane_, glm::scale(item.world, size), color, v.emissive, 0,
                     SurfaceFor(v.material), size * scale);
            break;
        }
        case eng::Visual::Kind::Figure:
            DrawFigure(v, item.world);
            break;
        case eng::Visual::Kind::Billboard: {
            if (shadowPass_) break;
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
            if (shadowPass_) break;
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
    if (!shadowPass_) {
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
    if (!shadowPass_) {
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
        if (shadowPass_ && part.emissive) continue;
        DrawMesh(*mesh, pm, glm::vec4(part.color, 1.0f), part.emissive || v.emissive, 0);
    }
}

}  // namespace karanlik
