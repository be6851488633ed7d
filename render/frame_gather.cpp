#include "render/frame_gather.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/figure_pose.h"
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/scene/reflect.h"
#include "engine/scene/visual.h"

namespace render {
namespace {

bool IsFlashlight(const eng::Visual& v) { return v.style == "flashlight"; }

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

/// What the frame is seen through and lit by, worked out once before the scene is read.
struct FrameGatherer::View {
    const eng::SceneSettings* settings = nullptr;
    const eng::Transform* camera = nullptr;
    float now = 0.0f;  ///< seconds, from the frame number
    float drawDistance = 0.0f;
    int maxLamps = 0;
    glm::vec3 forward{0, 0, 1};
    std::array<glm::vec4, 6> frustum{};
    const eng::Visual* flashlight = nullptr;
    glm::vec3 from{0.0f};  ///< where the flashlight shines from
    float range = 0.0f;    ///< of the flashlight
    bool shadows = false;  ///< the beam casts a shadow map
    /// A beam of 30 degrees either side; the cookie is dark beyond it.
    float beamAngle = glm::radians(31.0f);

    bool InBeam(glm::vec3 centre, float radius) const {
        return SphereInCone(from, forward, beamAngle, range, centre, radius);
    }
    /// How the flashlight reaches a sphere: its beam, only its spill, or not at all.
    unsigned BeamOn(glm::vec3 centre, float radius) const {
        return InBeam(centre, radius)                        ? kSpot
               : glm::length(centre - from) - radius < range ? kSpill
                                                             : 0u;
    }
};

void FrameGatherer::Gather(eng::Scene* scene, int width, int height, const QualityProfile& quality,
                           StaticBatches& batches, const StaticBatches::MeshFor& meshFor,
                           RenderFrame& f) {
    f.items.clear();
    f.lamps.clear();
    f.opaque.clear();
    f.blended.clear();
    f.stances.clear();
    f.stats = {};
    f.light = {};
    f.glitch = 0.0f;
    f.width = width;
    f.height = height;
    static const eng::SceneSettings kDefaults;
    const eng::SceneSettings* settings =
        scene ? scene->FindExtension<eng::SceneSettings>() : nullptr;
    if (!settings) settings = &kDefaults;
    f.background = settings->background;
    const eng::Camera* camera = scene ? eng::Camera::Main(*scene) : nullptr;
    f.hasView = scene && camera;
    if (f.hasView) {
        View view;
        view.settings = settings;
        view.camera = &camera->transform();
        view.now = static_cast<float>(f.number) / 60.0f;
        view.maxLamps = std::min(quality.maxLights, kMaxLamps);
        // A parallel view (a map) sees all of its depth.
        view.drawDistance = camera->orthographic ? camera->farClip
                                                 : std::min(quality.drawDistance, camera->farClip);
        const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        f.eye = camera->transform().position();
        view.forward = camera->transform().forward();
        glm::mat4 proj =
            camera->orthographic
                ? camera->Projection(aspect)
                : glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, camera->nearClip,
                                        std::max(view.drawDistance, camera->nearClip * 2));
        f.light.viewProj = proj * camera->View();
        view.frustum = FrustumPlanes(f.light.viewProj);
        for (eng::Visual* v : *scene->ComponentsOfType<eng::Visual>())
            if (v->enabled && v->object().activeInHierarchy() &&
                v->kind == eng::Visual::Kind::Light && IsFlashlight(*v)) {
                view.flashlight = v;
                break;
            }
        // The flashlight shines from the right hand, a little below the eye, along the view.
        const eng::Transform& ct = camera->transform();
        view.from = f.eye + ct.right() * 0.15f - ct.up() * 0.12f;
        view.range = view.flashlight ? std::max(view.flashlight->range, 0.5f) : 0.0f;
        view.shadows = view.flashlight && quality.shadowSize > 0;

        nearestHunter_ = 1e9f;
        // Still scenery comes in batches; the rest, shown this frame, one by one.
        batches.Sync(*scene, f.number, meshFor);
        for (const eng::Visual* v : batches.loose()) GatherVisual(view, *v, f);
        // Each surface is lit by the lamps that reach it, the nearest first.
        std::sort(f.lamps.begin(), f.lamps.end(),
                  [](const Lamp& a, const Lamp& b) { return a.score < b.score; });
        GatherBatches(view, batches, f);
        // Static creeps in from 16 m and thickens fast over the last few steps.
        const float near = std::clamp((16.0f - nearestHunter_) / 13.0f, 0.0f, 1.0f);
        f.stats.staticAmount = near * near * near * 0.6f;
        // A scare's glitch overlay tears the same picture, at every quality.
        for (eng::GlitchOverlay* g : *scene->ComponentsOfType<eng::GlitchOverlay>())
            if (g->enabled && g->object().activeInHierarchy())
                f.glitch = std::max(f.glitch, std::clamp(g->strength, 0.0f, 1.0f));
        f.stats.staticAmount = std::max(f.stats.staticAmount, f.glitch);
        ChooseLamps(view.maxLamps, f);
        f.stats.flashlight = view.flashlight != nullptr;
        LightFrame(view, f);

        for (const DrawItem& it : f.items)
            if (it.inView) (it.transparent ? f.blended : f.opaque).push_back(&it);
        std::sort(f.opaque.begin(), f.opaque.end(),
                  [](const DrawItem* a, const DrawItem* b) { return a->distance < b->distance; });
        std::sort(f.blended.begin(), f.blended.end(),
                  [](const DrawItem* a, const DrawItem* b) { return a->distance > b->distance; });
        for (const auto* list : {&f.opaque, &f.blended})
            for (const DrawItem* it : *list) {
                f.stats.drawn += it->count;
                if (it->batch) f.stats.batched += it->count;
            }
    }
    std::erase_if(motion_, [&](const auto& kv) { return f.number - kv.second.seen > 60; });
    Plan(quality, f);
}

void FrameGatherer::GatherVisual(const View& view, const eng::Visual& v, RenderFrame& f) {
    const eng::Transform& t = v.transform();
    if (v.kind == eng::Visual::Kind::Light) {
        if (IsFlashlight(v)) return;
        const glm::vec3 p = t.position();
        const float d = glm::length(p - f.eye);
        if (d - v.range > view.drawDistance || v.intensity <= 0) return;
        float strength = v.intensity;
        if (v.flicker > 0) {
            const float seed = p.x * 1.7f + p.z * 3.1f;
            // Mostly steady, with now and then a drop.
            const float drop = glm::smoothstep(0.7f, 0.95f, Waver(view.now * 0.6f, seed));
            strength *= 1.0f - v.flicker * (0.25f * Waver(view.now, seed) + 0.7f * drop);
        }
        f.lamps.push_back(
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
        const auto* pose = v.object().GetComponent<eng::FigurePose>();
        if (pose && pose->hunter) nearestHunter_ = std::min(nearestHunter_, glm::length(p - f.eye));
    }
    const bool transparent = v.color.a < 0.999f || v.kind == eng::Visual::Kind::Billboard ||
                             v.kind == eng::Visual::Kind::Text;
    Place(view, DrawItem{&v, world, centre, radius, 0.0f, transparent, false, false}, f);
}

void FrameGatherer::Place(const View& view, DrawItem item, RenderFrame& f) {
    item.distance = glm::length(item.centre - f.eye);
    // Past the draw distance, or outside the view and out of the beam: skip.
    item.inView = item.distance - item.radius <= view.drawDistance &&
                  SphereInFrustum(view.frustum, item.centre, item.radius);
    item.caster = view.shadows && !item.transparent && view.InBeam(item.centre, item.radius);
    if (!item.inView && !item.caster) {
        ++f.stats.culled;
        return;
    }
    if (view.flashlight && item.inView) item.spot = view.BeamOn(item.centre, item.radius);
    if (item.visual && item.visual->kind == eng::Visual::Kind::Figure)
        Follow(*item.visual, item, f);
    f.items.push_back(item);
}

void FrameGatherer::Follow(const eng::Visual& v, DrawItem& item, RenderFrame& f) {
    Motion& m = motion_[&v];
    const glm::vec3 pos(item.world[3]);
    if (m.seen == 0) m.lastPosition = pos;
    // The shadow map goes first, with the stance as the last frame left it.
    if (item.caster) {
        item.shadowStance = static_cast<int>(f.stances.size());
        f.stances.push_back(m.stance);
    }
    if (!item.inView) return;
    const float moved = glm::length(glm::vec2(pos.x - m.lastPosition.x, pos.z - m.lastPosition.z));
    m.lastPosition = pos;
    m.seen = f.number;
    // The pose the game gives it; else it walks while it moves.
    float walk = moved > 1e-4f ? 1.0f : 0.0f, run = 0.0f, scream = 0.0f;
    if (const auto* pose = v.object().GetComponent<eng::FigurePose>(); pose && pose->posed) {
        walk = pose->walking ? 1.0f : 0.0f;
        run = pose->running ? 1.0f : 0.0f;
        scream = pose->screaming ? 1.0f : 0.0f;
        if (scream > 0) walk = run = 0;
    }
    const float height = v.size.y > 0 ? v.size.y : 2.0f;
    const float rate = 1.0f / 60.0f;
    Stance& s = m.stance;
    s.amount += (std::max(walk, run) - s.amount) * 0.15f;
    s.scream += (scream - s.scream) * 0.12f;
    s.run += (run - s.run) * 0.1f;
    // Strides per second: a run is quicker and longer.
    s.phase +=
        rate * (5.5f + 4.5f * s.run) / std::max(height * 0.5f, 0.5f) * std::max(s.amount, 0.0f);
    s.idle += rate;
    item.stance = static_cast<int>(f.stances.size());
    f.stances.push_back(s);
}

void FrameGatherer::GatherBatches(const View& view, StaticBatches& batches, RenderFrame& f) {
    const int maxLamps = view.maxLamps;
    const std::vector<Lamp>& lamps = f.lamps;
    // The lamps a sphere takes, as bits of their places in the frame's lamps.
    const auto lampsOf = [&](glm::vec3 centre, float radius) {
        uint64_t bits = 0;
        for (size_t i = 0, n = 0; i < lamps.size() && n < static_cast<size_t>(maxLamps); ++i)
            if (glm::length(lamps[i].pos - centre) < lamps[i].range + radius) {
                bits |= uint64_t{1} << i;
                ++n;
            }
        return bits;
    };
    // Each member is culled as it would be alone; the batch draws those left.
    const auto seen = [&](glm::vec3 centre, float radius) -> uint64_t {
        const float d = glm::length(centre - f.eye);
        const bool inView =
            d - radius <= view.drawDistance && SphereInFrustum(view.frustum, centre, radius);
        const bool caster = view.shadows && view.InBeam(centre, radius);
        return (inView ? 1u : 0u) | (caster ? 2u : 0u);
    };
    const auto gather = [&](const eng::Visual& v) { GatherVisual(view, v, f); };
    for (StaticBatches::Batch& b : batches.batches()) {
        if (b.instances.empty()) continue;
        // A batch shares the lamps that reach any of its members while they are no more
        // than a surface may take (a lamp out of a surface's reach adds nothing to it);
        // else its members are drawn in runs of the same lamps, as each would choose alone.
        bool shared = true;
        if (!b.emissive) {
            int reaching = 0;
            for (const Lamp& l : lamps)
                reaching += glm::length(l.pos - b.centre) < l.range + b.radius;
            shared = reaching <= maxLamps;
            if (!shared && lamps.size() > 64) {  // too many to tell apart in a run's key
                batches.ForEachShown(b, gather);
                continue;
            }
        }
        batches.Choose(b, f.eye, seen, shared ? StaticBatches::SphereTest() : lampsOf);
        const int inView = b.count[StaticBatches::kInView];
        const int casters = b.count[StaticBatches::kCasters];
        f.stats.culled += static_cast<int>(b.instances.size()) - inView;
        DrawItem item{nullptr, glm::mat4(1.0f), b.centre, b.radius, 0.0f, false, false, false};
        item.distance = glm::length(b.centre - f.eye);
        item.batch = &b;
        item.count = 0;
        if (view.flashlight) item.spot = view.BeamOn(b.centre, b.radius);
        // The shadow map takes all the batch's casters at once, with its first run.
        item.caster = casters > 0;
        for (const StaticBatches::Batch::Run& run : b.runs) {
            DrawItem r = item;
            r.inView = true;
            r.first = run.first;
            r.count = run.count;
            r.distance = run.nearest;  // drawn where its nearest copy would be
            if (!shared) {
                r.lampsChosen = true;
                for (size_t i = 0; i < lamps.size(); ++i)
                    if (run.group & (uint64_t{1} << i))
                        r.lamps[static_cast<size_t>(r.lampCount++)] = static_cast<uint8_t>(i);
            }
            f.items.push_back(r);
            item.caster = false;
        }
        if (inView == 0 && casters > 0) f.items.push_back(item);
    }
}

void FrameGatherer::ChooseLamps(int maxLamps, RenderFrame& f) {
    std::vector<bool> used(f.lamps.size(), false);
    for (DrawItem& it : f.items) {
        if (!it.inView) continue;
        if (it.lampsChosen) {
            for (int i = 0; i < it.lampCount; ++i) used[it.lamps[static_cast<size_t>(i)]] = true;
            continue;
        }
        for (size_t i = 0; i < f.lamps.size() && it.lampCount < maxLamps; ++i)
            if (glm::length(f.lamps[i].pos - it.centre) < f.lamps[i].range + it.radius) {
                it.lamps[static_cast<size_t>(it.lampCount++)] = static_cast<uint8_t>(i);
                used[i] = true;
            }
    }
    f.stats.lights = static_cast<int>(std::count(used.begin(), used.end(), true));
}

void FrameGatherer::LightFrame(const View& view, RenderFrame& f) {
    const eng::Visual* flashlight = view.flashlight;
    // The flashlight: how strong its charge leaves it.
    float beam = 0.0f;
    if (flashlight) {
        const float share = ChargeShare(*flashlight);
        beam = 1.0f;
        if (share < 0.2f) {
            // The last fifth: the beam fades towards a glow and sputters, worse near the end.
            const float low = share / 0.2f;
            const float sputter = glm::smoothstep(0.55f, 0.9f, Waver(view.now * 1.3f, 4.0f));
            beam = (0.25f + 0.75f * low) *
                   (1.0f - (1.0f - low) * (0.35f * Waver(view.now * 2.0f, 1.0f) + 0.55f * sputter));
        }
    }
    f.stats.beam = beam;
    FrameLight& l = f.light;
    l.eye = f.eye;
    // The scene's ambient is a light level; kept faint, so without a light the level is
    // close to black and its lamps are what the player sees by.
    l.ambient = Rgb(view.settings->ambient) * 0.35f;
    l.fogColor = Rgb(view.settings->fogColor);
    l.fogDensity = view.settings->fogDensity;
    l.drawDistance = view.drawDistance;
    const eng::Transform& ct = *view.camera;
    if (flashlight) {
        l.spotPos = view.from;
        l.spotDir = view.forward;
        l.spotRight = ct.right();
        l.spotUp = ct.up();
        l.spotColor = LinearRgb(flashlight->color) * flashlight->intensity * 2.4f * beam;
        l.spotCone = glm::vec3(std::tan(glm::radians(30.0f)), 0.02f * beam, view.range);
    }
    if (view.shadows) {
        // The shadow map sees what the beam sees, as far as it reaches.
        const glm::vec3 forward = view.forward;
        const glm::mat4 lightView = glm::lookAtLH(
            view.from, view.from + forward,
            std::abs(forward.y) > 0.99f ? ct.forward() + ct.up() : glm::vec3(0, 1, 0));
        const glm::mat4 lightProj =
            glm::perspectiveLH_NO(glm::radians(64.0f), 1.0f, 0.1f, view.range);
        l.shadowMat = lightProj * lightView;
    }
}

void FrameGatherer::Plan(const QualityProfile& quality, RenderFrame& f) {
    // Straight into the window when the frame needs no screen pass over it (native size, no
    // static); else into a target of the quality's resolution, stretched onto the window
    // through the screen effects.
    f.direct = quality.resolutionScale >= 0.999f && f.stats.staticAmount < 0.002f;
    const auto scaled = [&](int size) {
        return f.direct
                   ? size
                   : std::max(1, static_cast<int>(std::lround(size * quality.resolutionScale)));
    };
    f.w = scaled(f.width);
    f.h = scaled(f.height);
    // Grain and vignette go on with the scene, at its resolution, unless the screen pass has the
    // static to add over them.
    f.screenPass =
        f.stats.staticAmount >= 0.002f && f.hasView && (quality.screenEffects || f.glitch > 0.0f);
    f.features = quality.screenEffects && !f.screenPass ? kScreenFx : 0u;
    f.light.viewport = glm::vec2(static_cast<float>(f.w), static_cast<float>(f.h));
    f.light.grain = quality.screenEffects ? 0.045f : 0.0f;
    f.light.grainSeed = std::fmod(static_cast<float>(f.number % 6000) / 60.0f * 7.0f, 1.0f) * 57.0f;
    // The beam's shadow map, when it has one to cast.
    f.shadowSize = f.hasView && f.stats.flashlight ? quality.shadowSize : 0;
    f.stats.shadowed = f.shadowSize > 0;
    if (f.shadowSize > 0) {
        f.features |= kShadow | (quality.shadowTaps > 1 ? kSoftShadow : 0u);
        f.light.shadowTexel = 1.0f / static_cast<float>(f.shadowSize);
    }
}

}  // namespace render
