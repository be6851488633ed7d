#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace eng {

class CapsuleCollider;

/// What a character move did.
struct MoveResult {
    glm::vec3 moved{0.0f};       ///< metres actually travelled
    bool grounded = false;       ///< ended standing on something
    bool hitWall = false;        ///< something stopped part of the motion sideways
    glm::vec3 wallNormal{0.0f};  ///< the last sideways push, when `hitWall`
};

/// The physics of one scene: every registered collider and body, a grid broad phase over
/// the static colliders, ray casts, character moves and trigger contacts.
///
/// Order of one physics step (PhysicsSystem): the OnPhysicsStep hooks have run; `Step`
/// moves the dynamic bodies and collects the trigger enters that began; `SendTriggerEnters`
/// then delivers them, so hooks never see a half-moved world.
/// Static colliders are re-read once per frame, and only those whose transform moved since
/// (see `Transform::version`; animated doors); bodies' colliders at every use. A static
/// collider whose `size` or `center` changes at run time is re-read when `Refresh` is called
/// for it or its transform is touched.
class PhysicsWorld {
public:
    /// The world of `scene`, created (and hooked to component removal) on first use.
    static PhysicsWorld& Of(Scene& scene);

    void Add(Collider& c);
    void Remove(Collider& c);
    void AddBody(Body& b);
    void RemoveBody(Body& b);

    /// Nearest hit of a ray; see `Physics::Raycast`.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, bool includeTriggers = true);
    /// Moves a capsule (and its object) by `delta`, sliding along solids. Colliders that
    /// move with `self`'s body are ignored.
    MoveResult MoveCapsule(CapsuleCollider& self, const glm::vec3& delta);

    /// One fixed step of `dt` seconds: dynamic bodies move, trigger enters are collected.
    void Step(float dt);
    /// Sends the trigger enters collected by `Step` to both objects of each contact.
    void SendTriggerEnters(Scene& scene);

    /// Re-reads the shape of every static collider whose transform moved since it was read.
    void SyncStatics();
    /// Has `c`'s shape read again at the next use, moved or not (its size changed).
    void Refresh(Collider& c);

    size_t colliderCount() const { return live_; }
    /// Metres per grid cell of the broad phase.
    static constexpr float kCellSize = 4.0f;
    static constexpr float kGravity = 9.81f;

private:
    struct Entry {
        Collider* collider = nullptr;  // null: free slot
        Body* body = nullptr;          // what it moves with; null for static scenery
        bool dynamic = false;
        bool inGrid = false;
        bool oversize = false;
        bool shapeFixed = false;  // a fixed-in-place collider whose shape has been read
        WorldShape shape;
        uint64_t seen = 0;  // the transform version `shape` was read at
        int ix0 = 0, iz0 = 0, ix1 = 0, iz1 = 0;
        uint32_t stamp = 0;
    };

    void Classify(Entry& e);
    void Reclassify(const Object& under);
    void Insert(int slot);
    void Unlink(int slot);
    const WorldShape& ShapeOf(Entry& e);
    bool Usable(const Entry& e) const;
    template <class F>
    void Candidates(const Aabb& box, const F& visit);
    void EnsureSynced();
    void Read(Entry& e);
    void DropPairsOf(const Collider* c);

    static int64_t Key(int ix, int iz) {
        return (static_cast<int64_t>(ix) << 32) ^ static_cast<uint32_t>(iz);
    }
    static int CellOf(float v);

    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::vector<int> dynamics_;  // slots of colliders that move with a body
    std::vector<int> oversize_;  // static slots too big for the grid
    std::unordered_map<int64_t, std::vector<int>> cells_;
    std::vector<Body*> bodies_;
    // The static colliders that may still move, for SyncStatics' once-a-frame look; rebuilt
    // after registrations change.
    struct Watch {
        const Transform* transform;
        uint64_t seen;
        int slot;
        bool fixed;
    };
    std::vector<Watch> watch_;
    bool watchStale_ = true;
    Aabb staticBounds_;
    bool anyStatic_ = false;
    uint32_t stamp_ = 0;
    size_t live_ = 0;
    int64_t syncedFrame_ = -1;
    int64_t steppedFrame_ = -1;
    bool attached_ = false;

    using Pair = std::pair<Collider*, Collider*>;
    std::vector<Pair> touching_;  // trigger contacts as of the last step, sorted
    std::vector<Pair> entered_;   // contacts that began in the last step, not yet sent
};

}  // namespace eng
