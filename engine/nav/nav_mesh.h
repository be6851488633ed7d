#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/poly_graph.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtPathCorridor;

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

/// Where a door stands: a piece of floor the mesh gives polygons of its own, so that it can be
/// closed and opened later by flagging them, without a rebuild. The door itself is not part of
/// the solid geometry; while closed, its doorway keeps agents `agentRadius` away from it.
struct NavDoorway {
    glm::vec2 corners[4]{};  ///< the door's footprint on the ground (x, z), a convex quad
    float minY = 0.0f;       ///< the door's lowest point, metres
    float maxY = 0.0f;       ///< its highest point, metres [Limit: >= minY]
    bool open = true;        ///< whether agents may cross it when the mesh is built
};

/// The solid geometry a navigation mesh is built from.
struct NavGeometry {
    std::vector<float> verts;          ///< triangle soup: x, y, z triples
    std::vector<int> tris;             ///< three indices into `verts` per triangle
    std::vector<NavBox> boxes;         ///< axis-aligned boxes, walkable on top
    std::vector<NavDoorway> doorways;  ///< doors, by the index SetDoorwayOpen takes
    /// Where agents, and whatever they go after, stand: floor none of them can walk to from
    /// there (wall tops, roofs, shelves) is left out of the mesh. Empty keeps every floor, and
    /// so does a list none of whose points has floor within 2 m sideways and 4 m up or down.
    std::vector<glm::vec3> reachableFrom;
    /// Which object each part came from, for messages: an entry per object, in the order its
    /// boxes and triangles were added, with the counts of both once they were. May be empty.
    struct Source {
        size_t boxesEnd = 0;  ///< boxes.size() after the object's boxes
        size_t trisEnd = 0;   ///< tris.size() / 3 after its triangles
        std::string object;   ///< its path in the scene
    };
    std::vector<Source> sources;
    /// Notes that what was added since the last call came from the object `path()` names
    /// (asked only when something was added).
    template <class Path>
    void AddedFrom(const Path& path) {
        const size_t b = boxes.size(), t = tris.size() / 3;
        const size_t b0 = sources.empty() ? 0 : sources.back().boxesEnd;
        const size_t t0 = sources.empty() ? 0 : sources.back().trisEnd;
        if (b != b0 || t != t0) sources.push_back({b, t, path()});
    }
    /// The object box `i` (or, with `triangle`, triangle `i`) came from; "" when unknown.
    const std::string& SourceOf(size_t i, bool triangle = false) const;
    bool empty() const { return tris.empty() && boxes.empty(); }
};

/// The polygons a path found by `NavMesh::FindPath` crosses, kept by the agent walking it, so
/// that following a target that moved a little adjusts the path (Detour's path corridor)
/// instead of searching again.
class NavCorridor {
public:
    NavCorridor();
    ~NavCorridor();
    NavCorridor(const NavCorridor&) = delete;
    NavCorridor& operator=(const NavCorridor&) = delete;
    /// Whether it holds a path that reached its goal on the mesh it was found on.
    bool valid() const { return valid_; }

private:
    friend class NavMesh;
    std::unique_ptr<dtPathCorridor> corridor_;
    int room_ = 0;  // polygons it can hold
    bool valid_ = false;
    uint32_t doorways_ = 0;  // the mesh's doorway changes when it was found
};

/// A Recast navigation mesh in one tile with its Detour query. Build once, query often; open
/// and close its doorways as often as their doors move.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The farthest solid geometry may lie from the origin on any axis, metres.
    static constexpr float kMaxExtent = 100000.0f;
    /// The most height-field columns (cells along x times cells along z) one mesh may have,
    /// which bounds its memory and build time: 2048 × 2048, about 700 m square at 0.35 m.
    static constexpr double kMaxColumns = 2048.0 * 2048.0;
    /// The most height-field spans (a column's separate pieces of solid, summed over every
    /// column: floors over each other × their cells) one mesh may have. Recast numbers the spans
    /// of its compact height field in 24 bits and fails far below that on time: this is half
    /// of 2^24, built in a few seconds on a desktop (see content/README.md).
    static constexpr double kMaxSpans = 8388608.0;
    /// "" when a mesh can be built from `geometry` within those limits, else why not, naming
    /// the object that takes it past them when `geometry.sources` says. Build checks it first;
    /// the content checker asks it too, so both give the same reason. The spans are estimated
    /// from the parts' bounds in blocks of cells, at a bounded cost.
    static std::string CheckSize(const NavGeometry& geometry, const NavBuildSettings& settings,
                                 double maxSpans = kMaxSpans);
    /// The spans the estimate gives `geometry`, and the part (box, or triangle when
    /// `triangle`) that took the count past `maxSpans`, or -1.
    static double EstimateSpans(const NavGeometry& geometry, const NavBuildSettings& settings,
                                double maxSpans, long long& past, bool& triangle);
    /// The span limit Build holds meshes to (tests lower it); kMaxSpans unless set.
    void SetSpanLimit(double spans) { maxSpans_ = spans; }

    /// Builds from `geometry`. Returns false, with `error` saying why, when nothing walkable
    /// results or the geometry is past the limits above.
    bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);
    /// Makes Build keep the meshes it builds in `dir` and take them from there when the same
    /// geometry and settings come again; empty keeps none. Meshes filed under a scene's name
    /// replace that scene's older ones.
    void UseCache(std::filesystem::path dir, std::string scene = {}) {
        cacheDir_ = std::move(dir);
        cacheScene_ = std::move(scene);
    }
    /// Whether the last Build took its mesh from the cache.
    bool fromCache() const { return fromCache_; }
    bool built() const { return query_ != nullptr; }
    int polyCount() const { return polys_; }

    int doorwayCount() const { return static_cast<int>(doorways_.size()); }
    bool doorwayOpen(int i) const { return doorways_[static_cast<size_t>(i)].open; }
    /// The polygons doorway `i` covers, as indices in the tile.
    const std::vector<int>& doorwayPolys(int i) const {
        return doorways_[static_cast<size_t>(i)].polys;
    }
    /// Lets agents across doorway `i` or keeps them out of it: a flag written per polygon it
    /// covers, no rebuild. Paths already found are not changed. [Limit: 0 <= i < doorwayCount()]
    void SetDoorwayOpen(int i, bool open);
    /// Whether the agent-sized footprint of doorway `i` (its door grown by the agent radius, on
    /// the ground) crosses the segment from `a` to `b`.
    bool DoorwayCrosses(int i, const glm::vec3& a, const glm::vec3& b) const;

    /// The point of the mesh nearest `p`, searching `reach` metres up and down and
    /// `reach` sideways. False when none is that close.
    bool NearestPoint(const glm::vec3& p, float reach, glm::vec3& out) const;
    /// The corners of the straight path from `start` to `end`, both included. When `end`
    /// cannot be reached the path ends at the nearest reachable point (a partial path is not
    /// a failure), and `reached`, when given, is set false. False when either point is off the
    /// mesh.
    /// With `keep`, a path that reaches `end` is kept there for FollowPath.
    bool FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners,
                  bool* reached = nullptr, NavCorridor* keep = nullptr) const;
    /// Walks `corridor` on to `from` (where its agent stands now) and moves its end to `end`,
    /// a little way from where it was: the corners of the straight path from `from` along the
    /// adjusted corridor, no search. False, with `corners` untouched, when that cannot be done
    /// (the agent or the goal left the corridor's reach, a doorway changed, the goal is out of
    /// reach): then search with FindPath.
    bool FollowPath(NavCorridor& corridor, const glm::vec3& from, const glm::vec3& end,
                    std::vector<glm::vec3>& corners) const;
    /// The same through Detour's own search and funnel: slower in mazes, and the reference
    /// FindPath is checked against. FindPath falls back to it for goals out of reach.
    bool FindPathWithDetour(const glm::vec3& start, const glm::vec3& end,
                            std::vector<glm::vec3>& corners, bool* reached = nullptr) const;

private:
    // The bounds of everything solid; false when there is nothing.
    static bool Bounds(const NavGeometry& g, glm::vec3& lo, glm::vec3& hi);
    // The mesh polygons nearest `start` and `end` (Detour references) and the points on them.
    bool Ends(const glm::vec3& start, const glm::vec3& end, unsigned& startRef, unsigned& endRef,
              glm::vec3& s, glm::vec3& e) const;
    // The polygon nearest `end` and the point on it, as Ends finds it.
    bool EndOf(const glm::vec3& end, unsigned& endRef, glm::vec3& e) const;
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    // A doorway as built: its footprint grown by the agent radius, and the polygons inside.
    struct Doorway {
        std::vector<glm::vec2> outline;
        float minY = 0, maxY = 0;
        std::vector<int> polys;
        bool open = true;
    };
    // Builds tile data from `g` with Recast: Detour's allocation, or null with `error` set.
    unsigned char* BuildTile(const NavGeometry& g, const NavBuildSettings& s, int& size,
                             std::string& error) const;
    // Gives each polygon of the doorways' area to the doorways whose outline holds its middle.
    void FindDoorwayPolys();

    PolyGraph graph_;
    int polys_ = 0;
    // The goal point last looked up, and the polygon and point it landed on.
    struct EndLookup {
        bool valid = false;
        glm::vec3 point{0.0f};
        unsigned ref = 0;
        glm::vec3 nearest{0.0f};
    };
    mutable EndLookup lastEnd_;
    uint32_t doorwayChanges_ = 0;  // bumped by SetDoorwayOpen: kept corridors go stale
    mutable std::vector<int> scratchPolys_;
    std::vector<Doorway> doorways_;
    std::filesystem::path cacheDir_;
    std::string cacheScene_;
    bool fromCache_ = false;
    double maxSpans_ = kMaxSpans;
    std::vector<unsigned char> closedAround_;  // per polygon, how many closed doorways hold it
};

}  // namespace eng
