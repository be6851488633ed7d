/*
 * Tracks a scene's colliders and bodies, answers ray casts, slides capsules along solids and finds
 * new trigger contacts. Static colliders are filed in a sparse x–z grid or, when very large, an
 * oversize list; those with a body sit in a plain list that queries walk in full. SyncStatics
 * brings moved static colliders up to date before the grid is used. Step moves the bodies through
 * Raycast and MoveCapsule, then compares the contacts with touching_ and queues new ones in
 * entered_, which SendTriggerEnters empties. Slot numbers are stored rather than entry pointers
 * because entries_ can reallocate.
 */
#include "engine/physics/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"

namespace eng {
namespace {
constexpr int kMaxGridCells = 4096;  // a collider spanning more goes to the oversize list
// Added to each push-out so the capsule ends just clear of the surface and the next pass does not
// report the same contact again.
constexpr float kSkin = 1e-4f;
constexpr float kGroundNormalY = 0.7f;  // steeper than ~45° is a wall
// How far below a capsule that touched no floor MoveCapsule still looks for one.
constexpr float kGroundProbe = 0.06f;

// The capsule goes first in the mixed test, so the box–capsule case swaps its arguments. The
// contact details are discarded; only the yes or no matters here.
bool Overlap(const WorldShape& a, const WorldShape& b) {
    Contact c;
    using K = WorldShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return geom::ObbObb(a.box, b.box);
    if (a.kind == K::Capsule && b.kind == K::Box) return geom::CapsuleObb(a.capsule, b.box, c);
    if (a.kind == K::Box && b.kind == K::Capsule) return geom::CapsuleObb(b.capsule, a.box, c);
    return geom::CapsuleCapsule(a.capsule, b.capsule, c);
}

// Gives the distance along `d`, which must have unit length for that to be metres. Raycast treats
// a negative result as a miss.
float RayShape(const glm::vec3& o, const glm::vec3& d, const WorldShape& s, glm::vec3* n) {
    return s.kind == WorldShape::Kind::Box ? geom::RayObb(o, d, s.box, n)
                                           : geom::RayCapsule(o, d, s.capsule, n);
}

void Translate(Capsule& c, const glm::vec3& d) {
    c.a += d;
    c.b += d;
}
}  // namespace

// attached_ keeps the removal hook from being added on every call. The hook clears the raw
// pointers held in entries_ and bodies_, and it captures the world by reference, so the extension
// must keep its address while the scene can call it.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    PhysicsWorld& w = scene.Extension<PhysicsWorld>();
    if (!w.attached_) {
        w.attached_ = true;
        scene.OnComponentRemoved([&w](Component& c) {
            if (auto* col = dynamic_cast<Collider*>(&c))
                w.Remove(*col);
            else if (auto* body = dynamic_cast<Body*>(&c))
                w.RemoveBody(*body);
        });
    }
    return w;
}

int PhysicsWorld::CellOf(float v) {
    // Far beyond any level, cells merge into the outermost, so cell counts stay integers and
    // a collider reaching 1e10 m costs no more than one reaching 60,000 km.
    constexpr float kLimit = 1 << 24;
    // floor, not a plain cast, keeps cells equally wide around zero: with 4 m cells, -1 m falls in
    // cell -1 and 1 m in cell 0.
    const float cell = std::floor(v / kCellSize);
    if (!(cell > -kLimit)) return -static_cast<int>(kLimit);  // NaN too
    if (cell > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(cell);
}

// --- registration ------------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.slot_ >= 0) return;
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    // Taken only after emplace_back, which may move the entries. Classify and Read must then run
    // before Insert, which needs the dynamic flag and the bounds.
    Entry& e = entries_[slot];
    e = Entry{};
    e.collider = &c;
    c.slot_ = slot;
    ++live_;
    Classify(e);
    Read(e);
    Insert(slot);
    watchStale_ = true;
}

void PhysicsWorld::Read(Entry& e) {
    // Stored together with the shape, so a later difference in version means that the shape is out
    // of date.
    e.seen = e.collider->object().transform.version();
    e.shape = e.collider->ComputeWorldShape();
}

void PhysicsWorld::Refresh(Collider& c) {
    // The slot is believed only if its entry points back to this collider. Clearing `seen` makes
    // the version comparison fail, and clearing shapeFixed puts a fixed collider back on the watch
    // list; a static shape is then read at the next SyncStatics, not here.
    if (c.slot_ >= 0 && c.slot_ < static_cast<int>(entries_.size()) &&
        entries_[c.slot_].collider == &c) {
        entries_[c.slot_].seen = 0;
        entries_[c.slot_].shapeFixed = false;
        watchStale_ = true;
    }
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.slot_ < 0 || c.slot_ >= static_cast<int>(entries_.size()) ||
        entries_[c.slot_].collider != &c)
        return;
    const int slot = c.slot_;
    // Must come before the entry is reset, because Unlink finds the lists and cells to clean from
    // the entry's own flags and cell range.
    Unlink(slot);
    entries_[slot] = Entry{};
    free_.push_back(slot);
    c.slot_ = -1;
    --live_;
    watchStale_ = true;
    DropPairsOf(&c);
}

void PhysicsWorld::Classify(Entry& e) {
    // Any attached body makes the collider dynamic, a kinematic one included, since it can move at
    // any time.
    e.body = e.collider->attachedBody();
    e.dynamic = e.body != nullptr;
}

void PhysicsWorld::Reclassify(const Object& under) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.collider || !e.collider->object().IsUnder(under)) continue;
        // Unlinks under the old classification, then files under the new one. Classifying first
        // would leave the slot behind in the lists it used to belong to.
        Unlink(static_cast<int>(i));
        Classify(e);
        Read(e);
        Insert(static_cast<int>(i));
    }
    watchStale_ = true;
}

void PhysicsWorld::Insert(int slot) {
    Entry& e = entries_[slot];
    // Dynamic colliders get no cells, which would have to be refiled at each move; queries go
    // through dynamics_ instead.
    if (e.dynamic) {
        dynamics_.push_back(slot);
        return;
    }
    const Aabb& b = e.shape.bounds;
    if (!anyStatic_) {
        staticBounds_ = b;
        anyStatic_ = true;
    } else {
        staticBounds_.min = glm::min(staticBounds_.min, b.min);
        staticBounds_.max = glm::max(staticBounds_.max, b.max);
    }
    // The range is kept in the entry so that Unlink can find the same cells later. Height plays no
    // part, so colliders stacked above each other share cells.
    e.ix0 = CellOf(b.min.x);
    e.iz0 = CellOf(b.min.z);
    e.ix1 = CellOf(b.max.x);
    e.iz1 = CellOf(b.max.z);
    // A footprint from 0 to 255 m on both axes covers 64 × 64 = 4096 cells and stays in the grid;
    // one from 0 to 256 m touches 65 × 65 = 4225 and goes to oversize_.
    const int64_t count = int64_t(e.ix1 - e.ix0 + 1) * int64_t(e.iz1 - e.iz0 + 1);
    if (count > kMaxGridCells) {
        e.oversize = true;
        oversize_.push_back(slot);
        return;
    }
    e.inGrid = true;
    for (int ix = e.ix0; ix <= e.ix1; ++ix)
        for (int iz = e.iz0; iz <= e.iz1; ++iz) cells_[Key(ix, iz)].push_back(slot);
}

void PhysicsWorld::Unlink(int slot) {
    Entry& e = entries_[slot];
    if (e.dynamic) std::erase(dynamics_, slot);
    if (e.oversize) std::erase(oversize_, slot);
    // Uses the stored range rather than the current bounds, because SyncStatics has already read
    // the new shape by the time it unlinks. Emptied cells are erased, so a moving door leaves no
    // trail of empty lists. staticBounds_ is not shrunk.
    if (e.inGrid)
        for (int ix = e.ix0; ix <= e.ix1; ++ix)
            for (int iz = e.iz0; iz <= e.iz1; ++iz) {
                auto it = cells_.find(Key(ix, iz));
                if (it == cells_.end()) continue;
                std::erase(it->second, slot);
                if (it->second.empty()) cells_.erase(it);
            }
    e.inGrid = e.oversize = false;
}

void PhysicsWorld::AddBody(Body& b) {
    if (b.registered_) return;
    b.registered_ = true;
    bodies_.push_back(&b);
    // Colliders registered before their body were filed as static, so those under the object are
    // filed again.
    Reclassify(b.object());
}

void PhysicsWorld::RemoveBody(Body& b) {
    if (!b.registered_) return;
    b.registered_ = false;
    std::erase(bodies_, &b);
    Reclassify(b.object());
}

void PhysicsWorld::DropPairsOf(const Collider* c) {
    const auto involves = [c](const Pair& p) { return p.first == c || p.second == c; };
    // Pairs hold raw pointers, so none may outlive its collider. Erasing keeps the rest in order,
    // which the set difference in Step relies on.
    std::erase_if(touching_, involves);
    std::erase_if(entered_, involves);
}

// --- shapes and the broad phase ----------------------------------------------------

bool PhysicsWorld::Usable(const Entry& e) const {
    return e.collider && e.collider->participating();
}

const WorldShape& PhysicsWorld::ShapeOf(Entry& e) {
    // A body's collider is computed anew at each call, while a static one returns the shape from
    // the last read.
    if (e.dynamic) e.shape = e.collider->ComputeWorldShape();
    return e.shape;
}

void PhysicsWorld::SyncStatics() {
    syncedFrame_ = Time::frameCount();
    // The list copies transform pointer and version, so checking an unmoved collider costs one
    // comparison without loading its entry.
    if (watchStale_) {
        watchStale_ = false;
        watch_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.collider && !e.dynamic && !e.shapeFixed)
                watch_.push_back({&e.collider->object().transform, e.seen, static_cast<int>(i),
                                  e.collider->fixedInPlace});
        }
    }
    bool fixedAny = false;
    for (Watch& w : watch_) {
        const uint64_t now = w.transform->version();
        if (now == w.seen && !w.fixed) continue;
        Entry& e = entries_[w.slot];
        if (w.fixed) {  // architecture is read once; after that it is off the list for good
            e.shapeFixed = true;
            fixedAny = true;
            if (now == w.seen) continue;
        }
        w.seen = now;
        Read(e);
        const Aabb& b = e.shape.bounds;
        // A move within the same cells needs no refiling: a door sliding from x 1–2 to 1.5–2.5
        // stays in cell 0. Equal ranges also mean an equal cell count, so an oversize collider
        // stays oversize.
        const bool sameCells = (e.inGrid || e.oversize) && CellOf(b.min.x) == e.ix0 &&
                               CellOf(b.min.z) == e.iz0 && CellOf(b.max.x) == e.ix1 &&
                               CellOf(b.max.z) == e.iz1;
        if (!sameCells) {
            Unlink(w.slot);
            Insert(w.slot);
        } else {
            // The ray walk's bounds only grow: a wider box costs a few empty cells, never a miss.
            staticBounds_.min = glm::min(staticBounds_.min, b.min);
            staticBounds_.max = glm::max(staticBounds_.max, b.max);
        }
    }
    // Rebuilding at the next sync leaves out the entries just marked shapeFixed.
    if (fixedAny) watchStale_ = true;
}

void PhysicsWorld::EnsureSynced() {
    // Queries sync at most once a frame, so a static collider moved after that keeps its old shape
    // for them until the next sync.
    if (syncedFrame_ != Time::frameCount()) SyncStatics();
}

template <class F>
void PhysicsWorld::Candidates(const Aabb& box, const F& visit) {
    // A collider is listed in each cell it covers; marking it with this query's number makes sure
    // it is visited once. The visitor must not add or remove colliders, since the lists are being
    // walked.
    const uint32_t stamp = ++stamp_;
    const int ix0 = CellOf(box.min.x), ix1 = CellOf(box.max.x), iz0 = CellOf(box.min.z),
              iz1 = CellOf(box.max.z);
    // A box spanning too many cells goes through the occupied cells instead, which is bounded by
    // what is registered rather than by the box's size.
    if (int64_t(ix1 - ix0 + 1) * int64_t(iz1 - iz0 + 1) <= kMaxGridCells) {
        for (int ix = ix0; ix <= ix1; ++ix)
            for (int iz = iz0; iz <= iz1; ++iz) {
                auto it = cells_.find(Key(ix, iz));
                if (it == cells_.end()) continue;
                for (int slot : it->second) {
                    Entry& e = entries_[slot];
                    if (e.stamp == stamp) continue;
                    e.stamp = stamp;
                    if (e.shape.bounds.Overlaps(box)) visit(slot);
                }
            }
    } else {
        for (auto& [key, slots] : cells_)
            for (int slot : slots) {
                Entry& e = entries_[slot];
                if (e.stamp == stamp) continue;
                e.stamp = stamp;
                if (e.shape.bounds.Overlaps(box)) visit(slot);
            }
    }
    for (int slot : oversize_)
        if (entries_[slot].shape.bounds.Overlaps(box)) visit(slot);
    for (size_t i = 0; i < dynamics_.size(); ++i)
        visit(dynamics_[i]);  // shapes refreshed by the visitor
}

// --- ray casts ---------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, bool includeTriggers) {
    // Cleared first, so a miss leaves no earlier result behind.
    hit = RaycastHit{};
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected along with zero lengths and
    // non-positive distances.
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 d = direction / len;
    EnsureSynced();

    float best = maxDistance;
    int bestSlot = -1;
    glm::vec3 bestNormal(0.0f);
    const auto test = [&](int slot) {
        Entry& e = entries_[slot];
        if (!Usable(e) || (!includeTriggers && e.collider->isTrigger)) return;
        glm::vec3 n;
        const float t = RayShape(origin, d, ShapeOf(e), &n);
        // Each hit shortens `best`, so farther shapes drop out. At equal distance the shape tested
        // last wins.
        if (t >= 0.0f && t <= best) {
            best = t;
            bestSlot = slot;
            bestNormal = n;
        }
    };
    // These lists are tested before the grid so that a close hit can already cut the cell walk
    // short.
    for (int slot : dynamics_) test(slot);
    for (int slot : oversize_) test(slot);

    // Walk the grid cells the ray crosses (x–z plane), inside the bounds of all statics.
    if (anyStatic_) {
        // Clips the ray to the static bounds, one axis at a time. With x bounds 0 to 8 and a ray
        // from x = -4 along +x, a is 4 and b is 12, so the walk starts 4 m along instead of
        // crossing empty cells.
        float t0 = 0.0f, t1 = best;
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
            // Parallel to this pair of planes there is nothing to divide by: the ray lies between
            // them all the way or misses the box.
            if (std::abs(d[i]) < 1e-8f) {
                inside = origin[i] >= staticBounds_.min[i] && origin[i] <= staticBounds_.max[i];
                continue;
            }
            float a = (staticBounds_.min[i] - origin[i]) / d[i],
                  b = (staticBounds_.max[i] - origin[i]) / d[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            inside = t0 <= t1;
        }
        if (inside) {
            const uint32_t stamp = ++stamp_;
            const glm::vec3 p = origin + d * t0;
            int ix = CellOf(p.x), iz = CellOf(p.z);
            const int sx = d.x > 0 ? 1 : -1, sz = d.z > 0 ? 1 : -1;
            const auto boundary = [](int cell, int step) {
                // The edge the ray meets next: from cell 2 it is 12 m going up and 8 m going down.
                return (cell + (step > 0 ? 1 : 0)) * kCellSize;
            };
            // Measured from the origin, not from the entry point, so it compares directly with
            // `best` and t1. An axis the ray does not move along gets infinity and is never
            // stepped.
            float tMaxX = std::abs(d.x) > 1e-8f ? (boundary(ix, sx) - origin.x) / d.x
                                                : std::numeric_limits<float>::infinity();
            float tMaxZ = std::abs(d.z) > 1e-8f ? (boundary(iz, sz) - origin.z) / d.z
                                                : std::numeric_limits<float>::infinity();
            // Ray length between two x edges: with d.x = 0.5 and 4 m cells it is 8 m.
            const float dx = std::abs(d.x) > 1e-8f ? kCellSize / std::abs(d.x)
                                                   : std::numeric_limits<float>::infinity();
            const float dz = std::abs(d.z) > 1e-8f ? kCellSize / std::abs(d.z)
                                                   : std::numeric_limits<float>::infinity();
            for (int guard = 0; guard < 1 << 20; ++guard) {
                if (auto it = cells_.find(Key(ix, iz)); it != cells_.end())
                    for (int slot : it->second) {
                        Entry& e = entries_[slot];
                        if (e.stamp == stamp) continue;
                        e.stamp = stamp;
                        test(slot);
                    }
                const float exit = std::min(tMaxX, tMaxZ);
                // A hit no farther than this cell's exit cannot be beaten by later cells. A hit
                // beyond the exit, on a collider reaching into further cells, does not end the
                // walk: with best 10 and exit 6, a nearer shape may still follow.
                if (exit >= best || exit > t1) break;
                if (tMaxX < tMaxZ) {
                    ix += sx;
                    tMaxX += dx;
                } else {
                    iz += sz;
                    tMaxZ += dz;
                }
            }
        }
    }
    if (bestSlot < 0) return false;
    Collider* c = entries_[bestSlot].collider;
    hit.collider.Reset(c);
    hit.object.Reset(&c->object());
    hit.point = origin + d * best;
    hit.normal = bestNormal;
    hit.distance = best;
    return true;
}

// --- character moves ---------------------------------------------------------------

MoveResult PhysicsWorld::MoveCapsule(CapsuleCollider& self, const glm::vec3& delta) {
    EnsureSynced();
    MoveResult r;
    Capsule cap = self.ComputeWorldShape().capsule;
    const glm::vec3 start = cap.a;
    const Body* own = self.slot_ >= 0 ? entries_[self.slot_].body : self.attachedBody();

    const auto resolve = [&](Capsule& c, bool probeOnly) {
        bool groundHit = false;
        // Pushing out of one shape can push into another, so up to four passes run, each with
        // candidates for the capsule's new position. A probe makes one pass and does not move the
        // capsule.
        for (int iter = 0; iter < 4; ++iter) {
            bool pushed = false;
            Candidates(c.Bounds(), [&](int slot) {
                Entry& e = entries_[slot];
                if (!Usable(e) || e.collider->isTrigger || e.collider == &self) return;
                if (e.dynamic && own && e.body == own) return;
                const WorldShape& s = ShapeOf(e);
                Contact ct;
                const bool touching = s.kind == WorldShape::Kind::Box
                                          ? geom::CapsuleObb(c, s.box, ct)
                                          : geom::CapsuleCapsule(c, s.capsule, ct);
                if (!touching) return;
                if (ct.normal.y > kGroundNormalY) groundHit = true;
                if (probeOnly) return;
                Translate(c, ct.normal * (ct.depth + kSkin));
                pushed = true;
                // The absolute value leaves out ceilings as well as floors, so hitting one's head
                // does not count as a wall.
                if (std::abs(ct.normal.y) <= kGroundNormalY) {
                    r.hitWall = true;
                    r.wallNormal = ct.normal;
                }
            });
            if (!pushed || probeOnly) break;
        }
        return groundHit;
    };

    // Short sub-steps keep the capsule from jumping over thin shapes. With radius 0.4 the step is
    // 0.2, so a 0.9 m move takes 5 parts. Beyond 64 parts the parts grow longer instead. A zero
    // move still makes one part, which resolves overlaps and finds the floor.
    const float step = std::max(0.05f, cap.radius * 0.5f);
    const int n = std::clamp(static_cast<int>(std::ceil(glm::length(delta) / step)), 1, 64);
    const glm::vec3 part = delta / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        Translate(cap, part);
        if (resolve(cap, false)) r.grounded = true;
    }
    // A body at rest hovers by the skin, and Step gives a grounded body no gravity, so walking
    // level may touch nothing. Probing a lowered copy keeps it grounded.
    if (!r.grounded) {
        Capsule probe = cap;
        Translate(probe, glm::vec3(0.0f, -kGroundProbe, 0.0f));
        if (resolve(probe, true)) {
            r.grounded = true;
            if (delta.y <= 0.0f) {  // settle onto the floor just below rather than hover
                resolve(probe, false);
                // Accepted only if lower, so settling cannot lift the capsule.
                if (probe.a.y < cap.a.y) cap = probe;
            }
        }
    }
    r.moved = cap.a - start;
    // Applied after the collisions, so a push-out cannot shift a frozen axis either.
    if (own) {
        for (int i = 0; i < 3; ++i)
            if (own->freezePosition[i]) r.moved[i] = 0.0f;
    }
    Transform& t = self.object().transform;
    t.SetPosition(t.position() + r.moved);
    return r;
}

// --- the step ----------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // Several steps may run in one frame; only the first reads the static colliders.
    if (steppedFrame_ != Time::frameCount()) {
        steppedFrame_ = Time::frameCount();
        SyncStatics();
    }

    for (size_t i = 0; i < bodies_.size(); ++i) {
        Body& b = *bodies_[i];
        if (b.kinematic || !b.alive() || !b.enabled || !b.object().activeInHierarchy()) continue;
        glm::vec3 v = b.velocity;
        auto* cap = b.object().GetComponent<CapsuleCollider>();
        const bool solid = cap && !cap->isTrigger && cap->participating();
        bool overVoid = false;
        if (solid && b.useGravity && !b.grounded_) {
            // No floor anywhere below: stand where we are rather than fall forever.
            const Capsule c = cap->ComputeWorldShape().capsule;
            RaycastHit below;
            // Starts just below the capsule's lowest point, so the ray does not begin inside the
            // capsule. Triggers are left out because they hold nothing up.
            const glm::vec3 foot = glm::min(c.a, c.b) - glm::vec3(0.0f, c.radius + 0.01f, 0.0f);
            overVoid = !Raycast(foot, {0.0f, -1.0f, 0.0f}, Physics::kInfinity, below, false);
        }
        if (b.useGravity && !b.grounded_ && !overVoid) v.y -= kGravity * dt;
        if (overVoid) v.y = std::max(v.y, 0.0f);
        for (int a = 0; a < 3; ++a)
            if (b.freezePosition[a]) v[a] = 0.0f;
        if (solid) {
            const MoveResult m = MoveCapsule(*cap, v * dt);
            // Over a void the flag is set too, so the next step skips gravity and the ray. If that
            // move finds no floor it clears the flag, and the step after casts again.
            const bool grounded = m.grounded || overVoid;
            if (grounded && v.y < 0.0f) v.y = 0.0f;
            if (m.hitWall) {
                glm::vec3 n(m.wallNormal.x, 0.0f, m.wallNormal.z);
                if (glm::length(n) > 1e-4f) {
                    n = glm::normalize(n);
                    // Removes only the part of the velocity heading into the wall: v = (3, 0, 1)
                    // against n = (-1, 0, 0) becomes (0, 0, 1). Motion away from the wall and
                    // vertical speed are kept.
                    v -= n * std::min(0.0f, glm::dot(v, n));
                }
            }
            b.grounded_ = grounded;
        } else {
            // Without a solid capsule the body moves straight through everything.
            b.object().transform.Translate(v * dt);
        }
        b.velocity = v;
    }

    // Trigger contacts: every collider that moves with a body against triggers (and, when
    // it is a trigger itself, against other bodies' colliders). Nothing moves from here on,
    // so each moving shape is read once, not once per pair.
    for (int slot : dynamics_)
        if (Usable(entries_[slot])) ShapeOf(entries_[slot]);
    std::vector<Pair> now;
    for (size_t i = 0; i < dynamics_.size(); ++i) {
        Entry& e = entries_[dynamics_[i]];
        if (!Usable(e)) continue;
        const WorldShape& self = e.shape;
        const Body* own = e.body;
        Candidates(self.bounds, [&](int slot) {
            Entry& o = entries_[slot];
            if (o.collider == e.collider || !Usable(o)) return;
            // One side must be a trigger. A moving trigger does not react to static solids, only
            // to static triggers and other bodies' colliders.
            if (!o.collider->isTrigger && !(e.collider->isTrigger && o.dynamic)) return;
            if (o.dynamic && o.body == own) return;
            const WorldShape& s = o.shape;
            if (!s.bounds.Overlaps(self.bounds) || !Overlap(self, s)) return;
            Pair p{e.collider, o.collider};
            // Two moving colliders find each other once from each side. Ordering them by address
            // makes both finds the same pair, which `unique` then merges.
            if (o.dynamic && p.second < p.first) std::swap(p.first, p.second);
            now.push_back(p);
        });
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    // Needs both lists sorted. If the last step had A–B and this one has A–B and A–C, only A–C is
    // added. A contact that ends drops out of touching_, so touching again counts as new.
    std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(entered_));
    touching_ = std::move(now);
}

void PhysicsWorld::SendTriggerEnters(Scene& scene) {
    std::vector<Pair> due;
    // Handlers run on a local list, so changes they cause to entered_ cannot disturb the loop.
    due.swap(entered_);
    // Both sides hear of the contact even if the first handler destroys its own volume:
    // destroys take effect at the end of the frame, and the scene skips doomed targets.
    for (auto& [a, b] : due) {
        scene.SendTriggerEnter(a->object(), *b);
        scene.SendTriggerEnter(b->object(), *a);
    }
}

}  // namespace eng
