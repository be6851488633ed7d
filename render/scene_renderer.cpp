#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "render/figure_look.h"
#include "render/picture_cache.h"
#include "render/text_cache.h"

namespace karanlik {
namespace {

constexpr int kMaxLights = 8;

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

const char* const kFragment = R"(#version 330 core
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uEmissive;
uniform int uTextured;
uniform sampler2D uTex;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uDrawDistance;
uniform vec3 uEye;
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];   // xyz, range
uniform vec3 uLightColor[MAX_LIGHTS]; // colour times intensity
uniform int uSpotOn;
uniform vec3 uSpotPos;
uniform vec3 uSpotDir;
uniform vec3 uSpotColor;
uniform vec3 uSpotCone;               // cos inner, cos outer, range
out vec4 oColor;
// Colours are written as the eye sees them (sRGB); light adds up in linear terms, so a dim
// surface in the beam reads as dim rather than black.
vec3 Linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
void main() {
    vec4 base = uColor;
    if (uTextured != 0) base *= texture(uTex, vUv);
    if (base.a < 0.02) discard;
    base.rgb = Linear(base.rgb);
    vec3 toEye = uEye - vWorld;
    float eyeDist = length(toEye);
    vec3 rgb;
    if (uEmissive != 0) {
        rgb = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (dot(n, toEye) < 0.0) n = -n;  // both sides of a plane or quad catch the light
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = max(length(d), 1e-4);
            float att = clamp(1.0 - dist / uLightPos[i].w, 0.0, 1.0);
            light += uLightColor[i] * (att * att) * max(dot(n, d / dist), 0.0);
        }
        if (uSpotOn != 0) {
            vec3 d = uSpotPos - vWorld;
            float dist = max(length(d), 1e-4);
            vec3 l = d / dist;
            float cone = smoothstep(uSpotCone.y, uSpotCone.x, dot(-l, uSpotDir));
            // Full strength near the hand, fading out towards the range.
            float r = dist / uSpotCone.z;
            float att = clamp(1.0 - r * r, 0.0, 1.0);
            // A faint spill around the beam keeps the player's surroundings readable, and
            // walls met at a glancing angle down a corridor still catch some of it.
            float beam = cone + 0.035;
            float facing = 0.3 + 0.7 * max(dot(n, l), 0.0);
            light += uSpotColor * beam * att * att * facing;
        }
        rgb = base.rgb * light;
    }
    float fog = exp(-uFogDensity * eyeDist);
    fog *= 1.0 - smoothstep(uDrawDistance * 0.8, uDrawDistance, eyeDist);
    rgb = mix(Linear(uFogColor), rgb, fog);
    oColor = vec4(pow(rgb, vec3(1.0 / 2.2)), base.a);
}
)";

glm::vec3 Rgb(const eng::Color& c) { return {c.r, c.g, c.b}; }
// A light's colour in the shader's linear terms (the ambient is a light level, used as is).
glm::vec3 LinearRgb(const eng::Color& c) { return glm::pow(Rgb(c), glm::vec3(2.2f)); }
glm::vec4 Rgba(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }

bool IsFlashlight(const eng::Visual& v) { return v.style == "flashlight"; }

}  // namespace

struct SceneRenderer::Uniforms {
    GLint model, viewProj, normalMat, color, emissive, textured, tex, ambient, fogColor, fogDensity,
        drawDistance, eye, lightCount, lightPos, lightColor, spotOn, spotPos, spotDir, spotColor,
        spotCone;
};

struct SceneRenderer::Item {
    const eng::Visual* visual;
    glm::mat4 world;
    float distance;
    bool transparent;
};

SceneRenderer::SceneRenderer(TextCache& text, PictureCache& pictures)
    : text_(text), pictures_(pictures) {}

SceneRenderer::~SceneRenderer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
}

bool SceneRenderer::Init(std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    auto& p = program_;
    u_ = std::make_unique<Uniforms>(
        Uniforms{p.Location("uModel"),      p.Location("uViewProj"),     p.Location("uNormalMat"),
                 p.Location("uColor"),      p.Location("uEmissive"),     p.Location("uTextured"),
                 p.Location("uTex"),        p.Location("uAmbient"),      p.Location("uFogColor"),
                 p.Location("uFogDensity"), p.Location("uDrawDistance"), p.Location("uEye"),
                 p.Location("uLightCount"), p.Location("uLightPos"),     p.Location("uLightColor"),
                 p.Location("uSpotOn"),     p.Location("uSpotPos"),      p.Location("uSpotDir"),
                 p.Location("uSpotColor"),  p.Location("uSpotCone")});
    cube_ = Mesh::Cube();
    plane_ = Mesh::Plane();
    quad_ = Mesh::Quad();
    sphere_ = Mesh::Sphere();
    cylinder_ = Mesh::Cylinder();
    cone_ = Mesh::Cone();
    return true;
}

void SceneRenderer::SetQuality(int level) { quality_ = QualityProfile::ForLevel(level); }

void SceneRenderer::EnsureTarget(int width, int height) {
    if (width == targetW_ && height == targetH_ && fbo_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRb_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    targetW_ = width;
    targetH_ = height;
}

void SceneRenderer::Render(eng::Scene* scene, int width, int height) {
    stats_ = {};
    ++frame_;
    if (scene != lastScene_) {
        motion_.clear();
        lastScene_ = scene;
    }
    eng::SceneSettings defaults;
    const eng::SceneSettings* settings =
        scene ? scene->FindExtension<eng::SceneSettings>() : nullptr;
    if (!settings) settings = &defaults;

    // A reduced resolution draws into a smaller target and is stretched onto the window.
    const bool scaled = quality_.resolutionScale < 0.999f;
    const int w = scaled ? std::max(1, static_cast<int>(width * quality_.resolutionScale)) : width;
    const int h =
        scaled ? std::max(1, static_cast<int>(height * quality_.resolutionScale)) : height;
    if (scaled) {
        EnsureTarget(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, w, h);
    glClearColor(settings->background.r, settings->background.g, settings->background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const eng::Camera* camera = scene ? eng::Camera::Main(*scene) : nullptr;
    if (scene && camera) {
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        const float drawDistance = std::min(quality_.drawDistance, camera->farClip);
        eye_ = camera->transform().position();
        const glm::vec3 forward = camera->transform().forward();
        glm::mat4 proj =
            glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, camera->nearClip,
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
                lights.push_back({p, LinearRgb(v->color) * v->intensity, v->range, d - v->range});
                continue;
            }
            const glm::mat4 world = t.localToWorld();
            const glm::vec3 p(world[3]);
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
        std::sort(lights.begin(), lights.end(),
                  [](const LightPick& a, const LightPick& b) { return a.score < b.score; });
        const int lightCount = std::min<int>(static_cast<int>(lights.size()),
                                             std::min(quality_.maxLights, kMaxLights));

        program_.Use();
        glUniformMatrix4fv(u_->viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3fv(u_->eye, 1, &eye_.x);
        const glm::vec3 ambient = Rgb(settings->ambient);
        const glm::vec3 fog = Rgb(settings->fogColor);
        glUniform3fv(u_->ambient, 1, &ambient.x);
        glUniform3fv(u_->fogColor, 1, &fog.x);
        glUniform1f(u_->fogDensity, settings->fogDensity);
        glUniform1f(u_->drawDistance, drawDistance);
        glUniform1i(u_->tex, 0);
        glm::vec4 lightPos[kMaxLights];
        glm::vec3 lightColor[kMaxLights];
        for (int i = 0; i < lightCount; ++i) {
            lightPos[i] = glm::vec4(lights[static_cast<size_t>(i)].pos,
                                    std::max(lights[static_cast<size_t>(i)].range, 0.01f));
            lightColor[i] = lights[static_cast<size_t>(i)].color;
        }
        glUniform1i(u_->lightCount, lightCount);
        if (lightCount > 0) {
            glUniform4fv(u_->lightPos, lightCount, &lightPos[0].x);
            glUniform3fv(u_->lightColor, lightCount, &lightColor[0].x);
        }
        stats_.lights = lightCount;
        stats_.flashlight = flashlight != nullptr;
        glUniform1i(u_->spotOn, flashlight ? 1 : 0);
        if (flashlight) {
            // The beam leaves from just below and right of the eye, like a torch in hand.
            const glm::vec3 from =
                eye_ + camera->transform().right() * 0.15f - camera->transform().up() * 0.12f;
            const glm::vec3 color = LinearRgb(flashlight->color) * flashlight->intensity * 3.5f;
            // Wide enough to reach the floor a few steps ahead while looking straight on.
            const float outer = std::cos(glm::radians(30.0f)),
                        inner = std::cos(glm::radians(13.0f));
            const glm::vec3 cone(inner, outer, std::max(flashlight->range, 0.5f));
            glUniform3fv(u_->spotPos, 1, &from.x);
            glUniform3fv(u_->spotDir, 1, &forward.x);
            glUniform3fv(u_->spotColor, 1, &color.x);
            glUniform3fv(u_->spotCone, 1, &cone.x);
        }

        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // Opaque near to far, so the depth test rejects hidden walls early.
        std::vector<const Item*> opaque, blended;
        for (const Item& it : items_) (it.transparent ? blended : opaque).push_back(&it);
        std::sort(opaque.begin(), opaque.end(),
                  [](const Item* a, const Item* b) { return a->distance < b->distance; });
        std::sort(blended.begin(), blended.end(),
                  [](const Item* a, const Item* b) { return a->distance > b->distance; });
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

    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
}

void SceneRenderer::DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color,
                             bool emissive, unsigned texture) {
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(u_->model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(u_->normalMat, 1, GL_FALSE, &normal[0][0]);
    glUniform4fv(u_->color, 1, &color.x);
    glUniform1i(u_->emissive, emissive ? 1 : 0);
    glUniform1i(u_->textured, texture ? 1 : 0);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    mesh.Draw();
}

void SceneRenderer::DrawItem(const Item& item) {
    const eng::Visual& v = *item.visual;
    const glm::vec4 color = Rgba(v.color);
    switch (v.kind) {
        case eng::Visual::Kind::Box:
            DrawMesh(cube_, glm::scale(item.world, v.size), color, v.emissive, 0);
            break;
        case eng::Visual::Kind::Plane:
            DrawMesh(plane_, glm::scale(item.world, {v.size.x, 1.0f, v.size.z}), color, v.emissive,
                     0);
            break;
        case eng::Visual::Kind::Figure:
            DrawFigure(v, item.world);
            break;
        case eng::Visual::Kind::Billboard: {
            // Turns about its upright axis to face the camera.
            const glm::vec3 p(item.world[3]);
            const glm::vec3 scale = v.transform().lossyScale();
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
    m.lastPosition = pos;
    m.seen = frame_;
    // Limbs cycle with the distance walked, so a faster walk swings faster.
    m.phase += moved * 3.2f / std::max(v.size.y, 0.1f);
    const float target = moved > 1e-4f ? 1.0f : 0.0f;
    m.amount += (target - m.amount) * 0.15f;

    const FigureLook& look = FigureLook::For(v.style, Rgb(v.color));
    const float height = v.size.y > 0 ? v.size.y : 2.0f;
    const glm::mat4 base = glm::scale(world, glm::vec3(height));
    const float swing = std::sin(m.phase) * look.swingDegrees * m.amount;
    for (const FigurePart& part : look.parts) {
        glm::mat4 pm = base;
        if (part.limb != Limb::None) {
            const bool left = part.limb == Limb::LeftArm || part.limb == Limb::LeftLeg;
            const bool arm = part.limb == Limb::LeftArm || part.limb == Limb::RightArm;
            // Arms swing against the leg on their own side.
            const float angle = swing * (left ? 1.0f : -1.0f) * (arm ? -1.0f : 1.0f);
            pm = glm::translate(pm, part.pivot);
            pm = glm::rotate(pm, glm::radians(angle), {1, 0, 0});
            pm = glm::translate(pm, part.centre - part.pivot);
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
        }
        DrawMesh(*mesh, pm, glm::vec4(part.color, 1.0f), part.emissive || v.emissive, 0);
    }
}

}  // namespace karanlik
