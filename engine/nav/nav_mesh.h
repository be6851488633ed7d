#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/poly_graph.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace eng {

/// How a navigation mesh is voxelised and who can walk it.
struct NavBuildSettings {
    float cellSize = 0.25f;    ///< metres per voxel on x and z [Limit: > 0]
    float cellHeight = 0.1f;   ///< metres per voxel on y [Limit: > 0]
    float agentRadius = 0.4f;  ///< metres kept clear of walls
    float agentHeight = 1.8f;  ///< metres of headroom needed
    float agentClimb = 0.4f;   ///< highest step walked up, metres
    float maxSlope = 45.0f;    ///< steepest walkable slope, degrees
};

/// A solid box lying along the world axes, voxelised straight into height-field columns:
/// far cheaper than its twelve triangles, with the same result.
struct NavBox {
    glm::vec3 min{0.0f};  ///< lowest corner, metres
    glm::vec3 max{0.0f};  ///< highest corner, metres [Limit: >= min]
};

/// The solid geometry a navigation mesh is built from.
struct NavGeometry {
    std::vector<float> verts;   ///< triangle soup: x, y, z triples
    std::vector<int> tris;      ///< three indices into `verts` per triangle
    std::vector<NavBox> boxes;  ///< axis-aligned boxes, walkable on top
    bool empty() const { return tris.empty() && boxes.empty(); }
};

/// A Recast navigation mesh in one tile with its Detour query. Build once, query often.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds from `geometry`. Returns false, with `error` saying why, when nothing walkable
    /// results.
    bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);
    bool built() const { return query_ != nullptr; }
    int polyCount() const { return polys_; }

    /// The point of the mesh nearest `p`, searching `reach` metres up and down and
    /// `reach` sideways. False when none is that close.
    bool NearestPoint(const glm::vec3& p, float reach, glm::vec3& out) const;
    /// The corners of the straight path from `start` to `end`, both included. When `end`
    /// cannot be reached the path ends at the nearest reachable point (a partial path is not
    /// a failure). False when either point is off the mesh.
    bool FindPath(const glm::vec3& start, const glm::vec3& end,
                  std::vector<glm::vec3>& corners) const;
    /// The same through Detour's own search and funnel: slower in mazes, and the reference
    /// FindPath is checked against. FindPath falls back to it for goals out of reach.
    bool FindPathWithDetour(const glm::vec3& start, const glm::vec3& end,
                            std::vector<glm::vec3>& corners) const;

private:
    // The mesh polygons nearest `start` and `end` (Detour references) and the points on them.
    bool Ends(const glm::vec3& start, const glm::vec3& end, unsigned& startRef, unsigned& endRef,
              glm::vec3& s, glm::vec3& e) const;
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    PolyGraph graph_;
    int polys_ = 0;
};

}  // namespace eng
