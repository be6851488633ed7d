#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

class BoxCollider;
class NavAgent;

/// The navigation of one scene: its mesh, built from the static solid box colliders and
/// the floor planes that are active when the scene loads, and its agents.
///
/// Doors are the static box colliders that may move or change (not fixed in place) with an
/// `Animation` on their object, above it or below it: a door leaf, the frame that swings it,
/// the door whose leaf swings. They are left out of the mesh; where each stood at load becomes
/// a doorway, closed while its collider is solid and still covers the doorway's middle, open
/// once it is a trigger, disabled, removed, hidden or swung away. Each navigation step reads
/// the doors before the agents move; a doorway that changes is flagged open or closed in the
/// mesh, and agents whose way it closes, or that were kept from their goal, plan again.
class NavWorld {
public:
    /// The navigation of `scene`, created (and hooked to component removal) on first use.
    static NavWorld& Of(Scene& scene);

    NavBuildSettings settings;

    /// Builds the mesh once. A scene without walkable floor gets none; if it has agents,
    /// one warning says so and they stand still.
    void Build(Scene& scene);
    bool attempted() const { return attempted_; }
    /// The mesh, or null when the scene has none.
    const NavMesh* mesh() const { return mesh_.built() ? &mesh_ : nullptr; }

    void Add(NavAgent& a);
    void Remove(NavAgent& a);
    /// The doors, by their doorways' index in the mesh.
    int doorCount() const { return static_cast<int>(doors_.size()); }
    BoxCollider* door(int i) const { return doors_[static_cast<size_t>(i)].collider.get(); }
    /// Opens and closes the doorways whose doors changed since the last call, and has the
    /// agents they concern plan again. Returns how many doorways changed.
    int UpdateDoors();
    /// Moves every active agent by one step of `dt` scaled seconds.
    void MoveAgents(float dt);

    /// Adds the scene's solid geometry to `geometry`, doors as its doorways (with their
    /// colliders in `doors`, in the same order, when given); true when it has a floor.
    static bool CollectGeometry(Scene& scene, NavGeometry& geometry,
                                std::vector<Ref<BoxCollider>>* doors = nullptr);
    /// Whether the mesh treats `box` as a door (see the class comment).
    static bool IsDoor(const BoxCollider& box);

private:
    struct Door {
        Ref<BoxCollider> collider;
        glm::vec3 middle{0.0f};  // of the doorway, where the door stood at load
        bool closed = false;
        // What Closes last looked at: the door's transform version and whether it blocked.
        uint64_t seen = 0;
        bool solid = false;
    };
    static bool Closes(const Door& door);

    NavMesh mesh_;
    std::vector<Door> doors_;
    std::vector<NavAgent*> agents_;
    bool attempted_ = false;
    bool hooked_ = false;
};

}  // namespace eng
