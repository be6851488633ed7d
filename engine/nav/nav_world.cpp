#include "engine/nav/nav_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/scene/visual.h"

namespace eng {
namespace {
void AddQuad(NavGeometry& g, const glm::vec3 (&c)[4]) {
    std::vector<float>& v = g.verts;
    std::vector<int>& t = g.tris;
    const int base = static_cast<int>(v.size() / 3);
    for (auto& p : c) v.insert(v.end(), {p.x, p.y, p.z});
    // Recast's slope test wants cross(v1 - v0, v2 - v0) pointing up.
    t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

bool AlongWorldAxes(const glm::mat3& axes) {
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 a = glm::abs(axes[i]);
        if (std::max({a.x, a.y, a.z}) < 1.0f - 1e-5f) return false;
    }
    return true;
}

void AddBox(NavGeometry& g, const Obb& b) {
    if (AlongWorldAxes(b.axes)) {
        const glm::vec3 half = glm::abs(b.axes[0]) * b.half.x + glm::abs(b.axes[1]) * b.half.y +
                               glm::abs(b.axes[2]) * b.half.z;
        g.boxes.push_back({b.center - half, b.center + half});
        return;
    }
    std::vector<float>& v = g.verts;
    std::vector<int>& t = g.tris;
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        c[i] = b.center + b.axes[0] * (s.x * b.half.x) + b.axes[1] * (s.y * b.half.y) +
               b.axes[2] * (s.z * b.half.z);
    }
    const int base = static_cast<int>(v.size() / 3);
    for (auto& p : c) v.insert(v.end(), {p.x, p.y, p.z});
    // Six faces, each wound to face outward for Recast's slope test.
    static constexpr int kFaces[6][4] = {{2, 3, 7, 6}, {0, 4, 5, 1}, {1, 5, 7, 3},
                                         {0, 2, 6, 4}, {4, 6, 7, 5}, {0, 1, 3, 2}};
    for (auto& f : kFaces)
        t.insert(t.end(),
                 {base + f[0], base + f[2], base + f[1], base + f[0], base + f[3], base + f[2]});
}
// The box a capsule stands in, along its own axis: agents keep clear of the whole of it.
Obb CapsuleBox(const Capsule& c) {
    Obb box;
    box.center = (c.a + c.b) * 0.5f;
    const glm::vec3 along = c.b - c.a;
    const float length = glm::length(along);
    const glm::vec3 up = length > 1e-5f ? along / length : glm::vec3(0, 1, 0);
    if (std::abs(up.y) < 0.9999f) {  // leaning: any pair of sides square to its axis will do
        const glm::vec3 side = glm::normalize(glm::cross(up, glm::vec3(0, 1, 0)));
        box.axes = glm::mat3(side, up, glm::cross(side, up));
    }  // upright: the world's axes, so it goes straight into the height field
    box.half = {c.radius, length * 0.5f + c.radius, c.radius};
    return box;
}
}  // namespace

NavWorld& NavWorld::Of(Scene& scene) {
    NavWorld& w = scene.Extension<NavWorld>();
    if (!w.hooked_) {
        w.hooked_ = true;
        scene.OnComponentRemoved([&w](Component& c) {
            if (auto* a = dynamic_cast<NavAgent*>(&c)) w.Remove(*a);
        });
    }
    return w;
}

bool NavWorld::CollectGeometry(Scene& scene, NavGeometry& geometry) {
    bool floor = false;
    scene.ForEachObject([&](Object& o) {
        if (!o.activeInHierarchy() || !o.alive()) return;
        for (auto* box : o.GetComponents<BoxCollider>()) {
            if (box->isTrigger || !box->enabled || box->attachedBody()) continue;
            const Obb b = box->ComputeWorldShape().box;
            AddBox(geometry, b);
            // A slab lying flat, lower than it is wide, is floor; walls stand taller.
            if (std::abs(b.axes[1].y) > 0.9f && b.half.y <= std::min(b.half.x, b.half.z))
                floor = true;
        }
        for (auto* capsule : o.GetComponents<CapsuleCollider>()) {
            if (capsule->isTrigger || !capsule->enabled || capsule->attachedBody()) continue;
            AddBox(geometry, CapsuleBox(capsule->ComputeWorldShape().capsule));
        }
        if (auto* vis = o.GetComponent<Visual>(); vis && vis->kind == Visual::Kind::Plane) {
            const glm::mat4 m = o.transform.localToWorld();
            const float hx = vis->size.x * 0.5f, hz = vis->size.z * 0.5f;
            const glm::vec3 c[4] = {
                glm::vec3(m * glm::vec4(-hx, 0, -hz, 1)), glm::vec3(m * glm::vec4(hx, 0, -hz, 1)),
                glm::vec3(m * glm::vec4(hx, 0, hz, 1)), glm::vec3(m * glm::vec4(-hx, 0, hz, 1))};
            AddQuad(geometry, c);
            floor = true;
        }
    });
    return floor;
}

void NavWorld::Build(Scene& scene) {
    if (attempted_) return;
    attempted_ = true;
    NavGeometry geometry;
    const bool floor = CollectGeometry(scene, geometry);
    NavBuildSettings used = settings;
    if (const auto* s = scene.FindExtension<SceneSettings>(); s && s->navCellSize > 0)
        used.cellSize = s->navCellSize;
    std::string error = "no walkable floor";
    if (floor && mesh_.Build(geometry, used, error)) return;
    if (!scene.FindComponents<NavAgent>().empty())
        Log::Warning("scene \"", scene.name(), "\" has no navigation mesh (", error,
                     "): its agents stand still");
}

void NavWorld::Add(NavAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}

void NavWorld::Remove(NavAgent& a) { std::erase(agents_, &a); }

void NavWorld::MoveAgents(float dt) {
    if (!(dt > 0.0f)) return;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        if (a.enabled && a.alive() && a.object().activeInHierarchy()) a.Advance(dt);
    }
}

}  // namespace eng
