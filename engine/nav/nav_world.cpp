#include "engine/nav/nav_world.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/platform/data_dir.h"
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
bool AnimatedBelow(const Object& o) {
    if (o.GetComponent<Animation>()) return true;
    for (const auto& child : o.children())
        if (AnimatedBelow(*child)) return true;
    return false;
}

// Where a door stands: its box seen from above, over the heights it spans.
NavDoorway Doorway(const Obb& b, bool open) {
    NavDoorway d;
    d.open = open;
    const glm::vec3 reach = glm::abs(b.axes[0]) * b.half.x + glm::abs(b.axes[1]) * b.half.y +
                            glm::abs(b.axes[2]) * b.half.z;
    d.minY = b.center.y - reach.y;
    d.maxY = b.center.y + reach.y;
    const glm::vec2 c(b.center.x, b.center.z);
    if (std::abs(b.axes[1].y) > 0.999f) {  // upright: its own rectangle
        const glm::vec2 u = glm::vec2(b.axes[0].x, b.axes[0].z) * b.half.x;
        const glm::vec2 v = glm::vec2(b.axes[2].x, b.axes[2].z) * b.half.z;
        d.corners[0] = c - u - v, d.corners[1] = c + u - v;
        d.corners[2] = c + u + v, d.corners[3] = c - u + v;
    } else {  // leaning: the rectangle it lies in
        const glm::vec2 r(reach.x, reach.z);
        d.corners[0] = c - r, d.corners[1] = {c.x + r.x, c.y - r.y};
        d.corners[2] = c + r, d.corners[3] = {c.x - r.x, c.y + r.y};
    }
    return d;
}

// Whether `p` lies in box `b`, within a few millimetres.
bool Covers(const Obb& b, const glm::vec3& p) {
    constexpr float kSlack = 0.005f;
    const glm::vec3 local = glm::transpose(b.axes) * (p - b.center);
    return glm::all(glm::lessThanEqual(glm::abs(local), b.half + kSlack));
}
}  // namespace

bool NavWorld::IsDoor(const BoxCollider& box) {
    if (box.fixedInPlace || box.attachedBody()) return false;
    for (const Object* o = box.object().parent(); o; o = o->parent())
        if (o->GetComponent<Animation>()) return true;
    return AnimatedBelow(box.object());
}

bool NavWorld::Closes(const Door& door) {
    const BoxCollider* box = door.collider.get();
    return box && box->participating() && !box->isTrigger &&
           Covers(box->ComputeWorldShape().box, door.middle);
}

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

bool NavWorld::CollectGeometry(Scene& scene, NavGeometry& geometry,
                               std::vector<Ref<BoxCollider>>* doors) {
    bool floor = false;
    scene.ForEachObject([&](Object& o) {
        if (!o.activeInHierarchy() || !o.alive()) return;
        for (auto* box : o.GetComponents<BoxCollider>()) {
            if (IsDoor(*box)) {
                geometry.doorways.push_back(
                    Doorway(box->ComputeWorldShape().box, box->isTrigger || !box->enabled));
                if (doors) doors->emplace_back(box);
                continue;
            }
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
        geometry.AddedFrom([&o] { return o.path(); });
    });
    return floor;
}

void NavWorld::Build(Scene& scene) {
    if (attempted_) return;
    attempted_ = true;
    NavGeometry geometry;
    std::vector<Ref<BoxCollider>> doors;
    const bool floor = CollectGeometry(scene, geometry, &doors);
    NavBuildSettings used = settings;
    const auto* sceneSettings = scene.FindExtension<SceneSettings>();
    if (sceneSettings && sceneSettings->navCellSize > 0) used.cellSize = sceneSettings->navCellSize;
    // Walked from where its agents and bodies (the player) start, hidden ones too: they are
    // shown later, not made.
    if (sceneSettings && sceneSettings->navFromAgents) {
        for (const NavAgent* a : scene.FindComponents<NavAgent>())
            geometry.reachableFrom.push_back(a->object().transform.position());
        for (const Body* b : scene.FindComponents<Body>())
            geometry.reachableFrom.push_back(b->object().transform.position());
    }
    if (std::string why = NavMesh::CheckSize(geometry, used); !why.empty()) {
        // Content past the limits is an error even without agents: it would take the memory
        // and time of the whole machine.
        Log::Error("scene \"", scene.name(), "\" gets no navigation mesh: ", why);
        return;
    }
    // Meshes built once are kept with the player's data, so a level loads faster the next time.
    if (const auto& dir = DataDir::Current(); !dir.empty())
        mesh_.UseCache(dir / "navmesh", scene.name());
    std::string error = "no walkable floor";
    if (floor && mesh_.Build(geometry, used, error)) {
        for (size_t i = 0; i < doors.size(); ++i) {
            const Obb b = doors[i]->ComputeWorldShape().box;
            doors_.push_back({doors[i], b.center, !geometry.doorways[i].open});
        }
        return;
    }
    if (!scene.FindComponents<NavAgent>().empty())
        Log::Warning("scene \"", scene.name(), "\" has no navigation mesh (", error,
                     "): its agents stand still");
}

void NavWorld::Add(NavAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}

void NavWorld::Remove(NavAgent& a) { std::erase(agents_, &a); }

int NavWorld::UpdateDoors() {
    if (!mesh_.built()) return 0;
    int changed = 0;
    bool openedAny = false;
    std::vector<int> closed;
    for (size_t i = 0; i < doors_.size(); ++i) {
        Door& d = doors_[i];
        // A door that has not moved, nor turned trigger or been hidden, is where it was.
        const BoxCollider* box = d.collider.get();
        const uint64_t version = box ? box->object().transform.version() : 0;
        const bool solid = box && box->participating() && !box->isTrigger;
        if (version == d.seen && solid == d.solid && d.seen != 0) continue;
        d.seen = version;
        d.solid = solid;
        const bool now = Closes(d);
        if (now == d.closed) continue;
        d.closed = now;
        mesh_.SetDoorwayOpen(static_cast<int>(i), !now);
        ++changed;
        if (now)
            closed.push_back(static_cast<int>(i));
        else
            openedAny = true;
    }
    if (changed == 0) return 0;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        if (!a.enabled || !a.alive() || !a.object().activeInHierarchy()) continue;
        // Kept short of its goal: an opened door may be the way. On its way: a closed door
        // may stand across what is left of it.
        bool replan = openedAny && a.shortOfGoal();
        if (!closed.empty() && !replan && a.hasPath()) {
            const auto& c = a.corners();
            for (size_t k = a.nextCorner(); k < c.size() && !replan; ++k) {
                const glm::vec3 from = k == a.nextCorner() ? a.foot() : c[k - 1];
                for (int door : closed) replan = replan || mesh_.DoorwayCrosses(door, from, c[k]);
            }
        }
        if (replan) a.Replan();
    }
    return changed;
}

void NavWorld::MoveAgents(float dt) {
    if (!(dt > 0.0f)) return;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        if (a.enabled && a.alive() && a.object().activeInHierarchy()) a.Advance(dt);
    }
}

}  // namespace eng
