#pragma once
#include <vector>

#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

class NavAgent;

/// The navigation of one scene: its mesh, built from the static solid box colliders and
/// the floor planes that are active when the scene loads, and its agents.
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
    /// Moves every active agent by one step of `dt` scaled seconds.
    void MoveAgents(float dt);

    /// Adds the scene's solid geometry to `geometry`; true when it has a floor.
    static bool CollectGeometry(Scene& scene, NavGeometry& geometry);

private:
    NavMesh mesh_;
    std::vector<NavAgent*> agents_;
    bool attempted_ = false;
    bool hooked_ = false;
};

}  // namespace eng
