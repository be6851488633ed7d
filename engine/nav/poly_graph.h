#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

class dtNavMesh;

namespace eng {

/// The polygons of a one-tile navigation mesh as a compact graph, for finding which
/// polygons a path crosses. A maze is the worst case for a plain straight-line estimate:
/// the search floods nearly every corridor before it reaches the far corner. Here the
/// estimate also uses the walking distances from a few far-apart landmark polygons,
/// measured once at build (d(L, goal) - d(L, here) never overstates what is left to walk),
/// so the search keeps close to the real way through.
///
/// Most of a maze's polygons have two neighbours: a corridor offers no choice until its
/// next junction. The search therefore steps from junction to junction (any polygon without
/// exactly two neighbours, a "hub"), each corridor walked once at build into one edge with
/// its length, and spells the corridors out only along the way it found. A corridor ending
/// in a dead end is never entered unless the goal lies in it. Each corridor's own straight
/// path is pulled once at build too: once a path's funnel turns at one of its corners, it
/// goes on exactly as that path did, so its corners are copied up to where the way found
/// leaves the corridor. Doors only flag polygons, so all of this holds while they move.
class PolyGraph {
public:
    /// The polygon flag of walkable ground, which the default query filter lets through.
    static constexpr unsigned short kWalkableFlag = 1;
    static constexpr int kLandmarks = 8;
    /// Landmark distances run from centre to centre, a little longer than the walk between
    /// edge middles the search measures; trusting them this far keeps the paths short.
    static constexpr float kLandmarkTrust = 0.95f;

    /// Reads the polygons of tile 0 that the default filter lets through.
    void Build(const dtNavMesh& mesh);
    /// Keeps searches out of polygon `poly` (a closed doorway's) or lets them in again. The
    /// islands and landmark distances stay those of the open mesh: closing only lengthens walks,
    /// so the landmarks still never overstate what is left.
    void SetBlocked(int poly, bool blocked);

    int size() const { return static_cast<int>(centre_.size() / 3); }
    /// Whether a walk can lead from polygon `a` to polygon `b` (indices in the tile) with every
    /// doorway open.
    bool Connected(int a, int b) const;
    /// Finds the way from `from` (on polygon `start`) to `to` (on polygon `goal`) as the
    /// corridor of polygons it crosses, kept for StraightPath. False when either is not in
    /// the graph, when they are not connected (blocked polygons crossed out), or when the
    /// corridor is longer than `maxPolys`.
    bool FindCorridor(int start, int goal, const glm::vec3& from, const glm::vec3& to,
                      int maxPolys) const;
    /// The polygons (indices in the tile) of the corridor FindCorridor gave last, from
    /// `start`, the polygon it began on.
    void CorridorPolys(int start, std::vector<int>& out) const;
    /// Makes `polys` (indices in the tile, each next to the one before) the corridor StraightPath
    /// pulls its line through, as if FindCorridor had found it. False when two in a row do not
    /// share an edge.
    bool SetCorridor(const std::vector<int>& polys) const;
    /// The corners of the shortest line from `from` (on the corridor's first polygon) to `to`
    /// (on its last) through the shared edges of the corridor FindCorridor gave last, both
    /// ends included, at most `maxCorners`: the funnel Detour pulls its straight paths with,
    /// on edges read once at build.
    void StraightPath(const glm::vec3& from, const glm::vec3& to, int maxCorners,
                      std::vector<glm::vec3>& corners) const;

private:
    // What is left to walk from `at` on polygon `poly`: the straight line, or what the
    // landmarks say, whichever is longer.
    float Estimate(int poly, const glm::vec3& at, const float* goalLandmarks,
                   const glm::vec3& goal) const;
    // Dijkstra over the graph from hub `from`: the walks between centres to every polygon.
    void Distances(int from, float* out, int stride) const;
    // The corners of each corridor's own straight path (bends_), once the corridors are walked.
    void FindBends();
    // The islands of the walkable polygons, and the landmark distances within them.
    void FindIslandsAndLandmarks(const std::vector<bool>& walkable);
    // Walks the corridor that leaves a hub by `edge` up to the next hub.
    void WalkCorridor(int edge, std::vector<int>& corridorOf);
    // Spells out corridorEdges_ and pieces_ back from the search's node `target`; false when
    // the corridor would be longer than `maxPolys`.
    bool SpellCorridor(int target, int maxPolys) const;
    // Whether the polygons entered by positions `a` to `b` of the corridor leaving by `edge`
    // are all open.
    bool Open(int edge, int a, int b) const;

    std::vector<float> centre_;      // x, y, z per polygon
    std::vector<int> first_;         // edges of polygon i: first_[i] .. first_[i + 1]
    std::vector<int> to_;            // neighbour per edge
    std::vector<float> cost_;        // metres per edge: centre, shared edge's middle, centre
    std::vector<glm::vec3> portal_;  // per edge its two ends, left then right going through
    std::vector<glm::vec3> middle_;  // per edge the middle of the shared edge
    std::vector<int> component_;     // islands of the mesh; -1 for polygons left out
    std::vector<float> landmark_;    // kLandmarks distances per polygon (0: out of reach)
    std::vector<char> blocked_;      // per polygon: searches go round it

    std::vector<int> from_;  // per edge the polygon it leaves
    // Per edge e into polygon v, where hop_ holds the walks from e's middle to the middles of
    // v's edges, in v's edge order: the search's steps, measured once at build.
    std::vector<int> hopFirst_;
    std::vector<float> hop_;

    std::vector<int> twin_;  // per edge the same edge crossed the other way; -1 if none
    std::vector<char> hub_;  // per polygon: the search stops at it
    // Per edge leaving a hub, the corridor it starts: the edges crossed from it up to the next
    // hub (run_[first] .. run_[first + length - 1], the first being e), the walk from e's middle
    // to the middle of each (runAt_, alike). What a search step reads of it sits together.
    struct Run {
        int first = -1;
        int length = 0;
        int to = -1;           // the hub it ends at
        int corridor = -1;     // the corridor of polygons it runs through; -1 from hub to hub
        int back = -1;         // the same corridor walked the other way: its first edge
        int hops = 0;          // hop_'s walks from the middle of its last edge, at `to`
        float metres = 0;      // from its first edge's middle to its last's
        bool deadEnd = false;  // `to` has no other way out
        glm::vec3 end{0.0f};   // its last edge's middle
        int bends = 0;         // its own straight path's corners: bends_[bends] on
        int bendCount = 0;
    };
    // A corner of a corridor's own straight path: at the `side` end (0 left, 1 right) of its
    // `at`-th edge, found by the funnel at its `seen`-th.
    struct Bend {
        int at;
        int seen;
        int side;
    };
    std::vector<Bend> bends_;
    std::vector<Run> runs_;
    std::vector<int> run_;
    std::vector<float> runAt_;
    std::vector<float> runCost_;  // alike, the metres from hub to polygon centre by cost_
    // Per polygon that is no hub: the corridor through it (its first edge) and which of that
    // corridor's edges enters it.
    std::vector<int> along_;
    std::vector<int> alongAt_;
    std::vector<int> closedIn_;  // per corridor of polygons, how many of them are blocked

    // Scratch for one search at a time; stamps save clearing between searches. A node is
    // open while its stamp is the search's, closed at the stamp after. Nodes are hubs, and
    // one more past them for the goal when it lies inside a corridor.
    struct Node {
        float g;
        uint32_t stamp;
        int run;    // the corridor it was reached by (its first edge); -1 at the start
        int begin;  // the positions in that corridor crossed: from the start when above 0
        int last;
    };
    mutable std::vector<int> corridorEdges_;
    // The corridors the search spelled corridorEdges_ out from, in order: from edge `start`
    // on, positions `begin` to `last` of corridor `run`.
    struct Piece {
        int start;
        int run;
        int begin;
        int last;
    };
    mutable std::vector<Piece> pieces_;
    mutable std::vector<Node> nodes_;
    mutable std::vector<uint64_t> open_;  // estimate's bits above the polygon: ordered as both
    mutable uint32_t stamp_ = 0;
};

}  // namespace eng
