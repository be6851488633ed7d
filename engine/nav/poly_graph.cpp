#include "engine/nav/poly_graph.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace eng {
namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

float Dist(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Twice the signed area of a, b, c seen from above; the sign says on which side of a→b c is.
float Area2D(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return (c.x - a.x) * (b.z - a.z) - (b.x - a.x) * (c.z - a.z);
}
bool Same(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < (1.0f / 16384) * (1.0f / 16384);
}
// Squared distance on the ground from p to the segment a–b.
float DistToSegment2D(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const float dx = b.x - a.x, dz = b.z - a.z, len = dx * dx + dz * dz;
    float t = len > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x, ez = a.z + t * dz - p.z;
    return ex * ex + ez * ez;
}

// The simple stupid funnel, as Detour pulls its straight paths: the apex, the two sides'
// ends and the portals they came from.
struct Funnel {
    glm::vec3 apex, left, right;
    int leftIndex = 0, rightIndex = 0;
    explicit Funnel(const glm::vec3& at) : apex(at), left(at), right(at) {}
    void Restart(const glm::vec3& at, int index) {
        apex = left = right = at;
        leftIndex = rightIndex = index;
    }
    // Narrows it by portal `i` from `l` to `r`. When a side crosses over the other, that other
    // side's end is a corner: its side is returned (0 left, 1 right), else -1.
    int Step(const glm::vec3& l, const glm::vec3& r, int i) {
        if (Area2D(apex, right, r) <= 0.0f) {
            if (!(Same(apex, right) || Area2D(apex, left, r) > 0.0f)) return 0;
            right = r;
            rightIndex = i;
        }
        if (Area2D(apex, left, l) >= 0.0f) {
            if (!(Same(apex, left) || Area2D(apex, right, l) < 0.0f)) return 1;
            left = l;
            leftIndex = i;
        }
        return -1;
    }
};

// A min-heap on the first member.
using Entry = std::pair<float, int>;
constexpr auto kLater = std::greater<Entry>();
}  // namespace

void PolyGraph::Build(const dtNavMesh& mesh) {
    centre_.clear();
    first_.assign(1, 0);
    to_.clear();
    cost_.clear();
    portal_.clear();
    middle_.clear();
    from_.clear();
    const dtMeshTile* tile = mesh.getTile(0);
    const int n = tile && tile->header ? tile->header->polyCount : 0;
    centre_.assign(static_cast<size_t>(n) * 3, 0.0f);
    std::vector<bool> walkable(static_cast<size_t>(n), false);
    // A link per edge at most: the edge lists are filled without growing.
    const size_t links = tile && tile->header ? static_cast<size_t>(tile->header->maxLinkCount) : 0;
    first_.reserve(static_cast<size_t>(n) + 1);
    to_.reserve(links);
    from_.reserve(links);
    cost_.reserve(links);
    portal_.reserve(links * 2);
    middle_.reserve(links);
    for (int i = 0; i < n; ++i) {
        const dtPoly& p = tile->polys[i];
        walkable[i] =
            p.getType() == DT_POLYTYPE_GROUND && (p.flags & PolyGraph::kWalkableFlag) != 0;
        float* c = &centre_[static_cast<size_t>(i) * 3];
        for (int v = 0; v < p.vertCount; ++v)
            for (int k = 0; k < 3; ++k) c[k] += tile->verts[p.verts[v] * 3 + k];
        for (int k = 0; k < 3 && p.vertCount > 0; ++k) c[k] /= static_cast<float>(p.vertCount);
    }
    for (int i = 0; i < n; ++i) {
        const dtPoly& p = tile->polys[i];
        if (walkable[i]) {
            for (unsigned l = p.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                const dtLink& link = tile->links[l];
                const int j = static_cast<int>(mesh.decodePolyIdPoly(link.ref));
                if (mesh.decodePolyIdTile(link.ref) != 0 || j < 0 || j >= n || !walkable[j])
                    continue;
                const float* a = &tile->verts[p.verts[link.edge] * 3];
                const float* b = &tile->verts[p.verts[(link.edge + 1) % p.vertCount] * 3];
                const float mid[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
                to_.push_back(j);
                from_.push_back(i);
                cost_.push_back(Dist(&centre_[i * 3], mid) + Dist(mid, &centre_[j * 3]));
                portal_.emplace_back(a[0], a[1], a[2]);
                portal_.emplace_back(b[0], b[1], b[2]);
                middle_.emplace_back(mid[0], mid[1], mid[2]);
            }
        }
        first_.push_back(static_cast<int>(to_.size()));
    }

    hopFirst_.assign(to_.size(), 0);
    hop_.clear();
    size_t hops = 0;
    for (const int v : to_) hops += static_cast<size_t>(first_[v + 1] - first_[v]);
    hop_.reserve(hops);
    for (size_t e = 0; e < to_.size(); ++e) {
        hopFirst_[e] = static_cast<int>(hop_.size());
        for (int k = first_[to_[e]]; k < first_[to_[e] + 1]; ++k)
            hop_.push_back(glm::distance(middle_[e], middle_[k]));
    }

    // Each edge's way back: the neighbour's edge to this polygon through the same middle.
    const size_t edges = to_.size();
    twin_.assign(edges, -1);
    for (size_t e = 0; e < edges; ++e) {
        const int v = to_[e];
        for (int k = first_[v]; k < first_[v + 1] && twin_[e] < 0; ++k)
            if (to_[k] == from_[e]) {
                const glm::vec3 d = middle_[k] - middle_[e];
                if (glm::dot(d, d) < 1e-8f) twin_[e] = k;
            }
    }
    hub_.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) hub_[i] = walkable[i] && first_[i + 1] - first_[i] != 2;
    for (size_t e = 0; e < edges; ++e)
        if (twin_[e] < 0) hub_[to_[e]] = hub_[from_[e]] = 1;  // a one-way link: no corridor
    runs_.assign(edges, Run{});
    // Every edge is crossed by exactly one corridor walk.
    run_.clear();
    run_.reserve(edges);
    runAt_.clear();
    runAt_.reserve(edges);
    runCost_.clear();
    runCost_.reserve(edges);
    along_.assign(static_cast<size_t>(n), -1);
    alongAt_.assign(static_cast<size_t>(n), -1);
    closedIn_.clear();
    std::vector<int> corridorOf(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i)
        if (hub_[i])
            for (int e = first_[i]; e < first_[i + 1]; ++e) WalkCorridor(e, corridorOf);
    // A ring of corridor with no way off has no hub: one of its polygons becomes one.
    for (int i = 0; i < n; ++i) {
        if (!walkable[i] || hub_[i] || along_[i] >= 0) continue;
        hub_[i] = 1;
        for (int e = first_[i]; e < first_[i + 1]; ++e) WalkCorridor(e, corridorOf);
    }
    for (Run& r : runs_)
        if (r.first >= 0) {
            const int last = run_[static_cast<size_t>(r.first + r.length - 1)];
            r.back = twin_[last];
            r.hops = hopFirst_[last];
            r.metres = runAt_[static_cast<size_t>(r.first + r.length - 1)];
            r.deadEnd = first_[r.to + 1] - first_[r.to] == 1;
            r.end = middle_[last];
        }
    FindBends();
    FindIslandsAndLandmarks(walkable);
}

void PolyGraph::FindBends() {
    // The corners of each corridor's own straight path, from the middle of its first edge.
    // Once a path's funnel turns at one of them, it goes on exactly as this one did.
    bends_.clear();
    bends_.reserve(to_.size());  // a corner per edge at most
    for (Run& r : runs_) {
        r.bends = static_cast<int>(bends_.size());
        if (r.length < 3) continue;
        const int* const crossed = &run_[static_cast<size_t>(r.first)];
        Funnel f(middle_[crossed[0]]);
        for (int i = 1; i < r.length; ++i) {
            const size_t e = static_cast<size_t>(crossed[i]) * 2;
            const int side = f.Step(portal_[e], portal_[e + 1], i);
            if (side < 0) continue;
            const int index = side == 0 ? f.leftIndex : f.rightIndex;
            // At the first edge the funnel may still turn at its own start, no edge's end.
            if (index > 0) bends_.push_back(Bend{index, i, side});
            f.Restart(side == 0 ? f.left : f.right, index);
            i = index;
        }
        r.bendCount = static_cast<int>(bends_.size()) - r.bends;
    }
}

void PolyGraph::FindIslandsAndLandmarks(const std::vector<bool>& walkable) {
    const int n = size();
    blocked_.assign(static_cast<size_t>(n), 0);
    component_.assign(static_cast<size_t>(n), -1);
    std::vector<int> stack;
    for (int i = 0, next = 0; i < n; ++i) {
        if (!walkable[i] || component_[i] >= 0) continue;
        component_[i] = next;
        stack.assign(1, i);
        while (!stack.empty()) {
            const int u = stack.back();
            stack.pop_back();
            for (int e = first_[u]; e < first_[u + 1]; ++e)
                if (component_[to_[e]] < 0) component_[to_[e]] = next, stack.push_back(to_[e]);
        }
        ++next;
    }

    // Landmarks far apart: each next one is the hub farthest from those already chosen,
    // starting from the one farthest from the first hub. A maze's farthest places are its
    // dead ends, which are hubs.
    landmark_.assign(static_cast<size_t>(n) * kLandmarks, kInf);
    nodes_.assign(static_cast<size_t>(n) + 1, Node{0, 0, -1, 0, 0});
    stamp_ = 0;
    const auto first = std::find(hub_.begin(), hub_.end(), 1);
    if (first == hub_.end()) return;
    std::vector<float> seed(static_cast<size_t>(n));
    Distances(static_cast<int>(first - hub_.begin()), seed.data(), 1);
    std::vector<float> nearest(static_cast<size_t>(n), kInf);  // to the chosen landmarks
    const float* last = seed.data();
    for (int k = 0; k < kLandmarks; ++k) {
        int pick = -1;
        float far = -1;
        for (int i = 0; i < n; ++i) {
            if (!hub_[i]) continue;
            const float d = k == 0 ? last[i] : nearest[i];
            if (d != kInf && d > far) far = d, pick = i;
        }
        if (pick < 0) break;
        Distances(pick, &landmark_[k], kLandmarks);
        for (int i = 0; i < n; ++i)
            nearest[i] = std::min(nearest[i], landmark_[static_cast<size_t>(i) * kLandmarks + k]);
    }
    // Searches only run within one island, where a landmark is either reached from every
    // polygon or from none; a landmark out of reach reads 0 on both ends and says nothing.
    for (float& d : landmark_)
        if (d == kInf) d = 0.0f;
}

void PolyGraph::WalkCorridor(int edge, std::vector<int>& corridorOf) {
    const int begin = static_cast<int>(run_.size());
    Run& r = runs_[edge];
    r.first = begin;
    int e = edge, v = to_[edge];
    run_.push_back(e);
    runAt_.push_back(0.0f);
    runCost_.push_back(cost_[e]);
    // A polygon that is no hub has two edges: it is left by the one it was not entered by.
    for (int steps = 0; !hub_[v] && steps < size(); ++steps) {
        const int out = first_[v] == twin_[e] ? first_[v] + 1 : first_[v];
        runAt_.push_back(runAt_.back() + hop_[static_cast<size_t>(hopFirst_[e] + out - first_[v])]);
        e = out;
        run_.push_back(e);
        runCost_.push_back(runCost_.back() + cost_[e]);
        v = to_[e];
    }
    r.length = static_cast<int>(run_.size()) - begin;
    r.to = v;
    if (r.length < 2) return;
    int& corridor = corridorOf[to_[edge]];
    if (corridor < 0) {  // the first walk through it; the one the other way finds it numbered
        corridor = static_cast<int>(closedIn_.size());
        closedIn_.push_back(0);
    }
    r.corridor = corridor;
    for (int k = 0; k + 1 < r.length; ++k) {
        const int p = to_[run_[static_cast<size_t>(begin + k)]];
        corridorOf[p] = corridor;
        if (along_[p] < 0) along_[p] = edge, alongAt_[p] = k;
    }
}

bool PolyGraph::Open(int edge, int a, int b) const {
    const Run& r = runs_[edge];
    const int* const run = &run_[static_cast<size_t>(r.first)];
    if (r.corridor < 0 || closedIn_[r.corridor] == 0) return b + 1 < r.length || !blocked_[r.to];
    for (int k = a; k <= b; ++k)
        if (blocked_[to_[run[k]]]) return false;
    return true;
}

void PolyGraph::Distances(int from, float* out, int stride) const {
    const int n = size();
    const auto at = [&](int poly) -> float& { return out[static_cast<size_t>(poly) * stride]; };
    for (int i = 0; i < n; ++i) at(i) = kInf;
    at(from) = 0;
    // From hub to hub along whole corridors, then each corridor's polygons from its two ends.
    std::vector<Entry> heap{{0.0f, from}};
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), kLater);
        const auto [d, u] = heap.back();
        heap.pop_back();
        if (d > at(u)) continue;
        for (int e = first_[u]; e < first_[u + 1]; ++e) {
            const Run& r = runs_[e];
            const float there = d + runCost_[static_cast<size_t>(r.first + r.length - 1)];
            if (there < at(r.to)) {
                at(r.to) = there;
                heap.emplace_back(there, r.to);
                std::push_heap(heap.begin(), heap.end(), kLater);
            }
        }
    }
    for (int p = 0; p < n; ++p) {
        if (hub_[p] || along_[p] < 0) continue;
        const Run& r = runs_[along_[p]];
        const float fromStart = runCost_[static_cast<size_t>(r.first + alongAt_[p])];
        const float whole = runCost_[static_cast<size_t>(r.first + r.length - 1)];
        at(p) = std::min(at(from_[along_[p]]) + fromStart, at(r.to) + (whole - fromStart));
    }
}

void PolyGraph::SetBlocked(int poly, bool blocked) {
    if (poly < 0 || poly >= size() || (blocked_[poly] != 0) == blocked) return;
    blocked_[poly] = blocked ? 1 : 0;
    if (!hub_[poly] && along_[poly] >= 0)
        closedIn_[runs_[along_[poly]].corridor] += blocked ? 1 : -1;
}

bool PolyGraph::Connected(int a, int b) const {
    const int n = size();
    return a >= 0 && b >= 0 && a < n && b < n && component_[a] >= 0 &&
           component_[a] == component_[b];
}

float PolyGraph::Estimate(int poly, const glm::vec3& at, const float* goalLandmarks,
                          const glm::vec3& goal) const {
    // The largest of the landmarks' bounds, pairwise: the same largest in any order.
    const float* here = &landmark_[static_cast<size_t>(poly) * kLandmarks];
    float d[kLandmarks];
    for (int k = 0; k < kLandmarks; ++k) d[k] = std::abs(goalLandmarks[k] - here[k]);
    static_assert(kLandmarks == 8);
    const float bound =
        kLandmarkTrust * std::max(std::max(std::max(d[0], d[1]), std::max(d[2], d[3])),
                                  std::max(std::max(d[4], d[5]), std::max(d[6], d[7])));
    // The straight line is needed only when it may be the longer: short of the bound by more
    // than rounding can make up, its square root cannot reach it.
    const glm::vec3 v = goal - at;
    if (glm::dot(v, v) < bound * bound * 0.9999f) return bound;
    return std::max(glm::distance(at, goal), bound);
}

bool PolyGraph::FindCorridor(int start, int goal, const glm::vec3& from, const glm::vec3& to,
                             int maxPolys) const {
    corridorEdges_.clear();
    pieces_.clear();
    if (!Connected(start, goal) || blocked_[start] || blocked_[goal]) return false;
    if (start == goal) return true;
    if (stamp_ > std::numeric_limits<uint32_t>::max() - 4) {  // the stamps wrap: clear them once
        for (Node& node : nodes_) node.stamp = 0;
        stamp_ = 0;
    }
    stamp_ += 2;
    const uint32_t open = stamp_, closed = stamp_ + 1;
    // Entries sort as (estimate, polygon) pairs do: estimates are never negative, and the bits
    // of floats that are not order as their values.
    const auto entry = [](float f, int poly) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return static_cast<uint64_t>(bits) << 32 | static_cast<uint32_t>(poly);
    };
    const auto later = std::greater<uint64_t>();
    // As Detour's search does, a polygon is reached at the middle of the edge it was entered
    // by, and the walk is measured between those middles: closer to the real way than from
    // centre to centre when polygons are large.
    const float* goalLandmarks = &landmark_[static_cast<size_t>(goal) * kLandmarks];
    // Raw views: the heap's growth would otherwise make the compiler read every member again.
    Node* const nodes = nodes_.data();
    const int* const first = first_.data();
    const char* const blocked = blocked_.data();
    const glm::vec3* const middle = middle_.data();
    const float* const hops = hop_.data();
    const int* const run = run_.data();
    const float* const runAt = runAt_.data();
    const Run* const runs = runs_.data();
    const int* const closedIn = closedIn_.data();
    // A goal inside a corridor is a node of its own, reached part way along it from either end.
    const bool goalHub = hub_[goal] != 0;
    const int target = goalHub ? goal : size();
    const int goalRun = goalHub ? -1 : along_[goal], goalAt = goalHub ? -1 : alongAt_[goal];
    const int goalBack = goalHub ? -1 : runs[goalRun].back;
    const int goalBackAt = goalHub ? -1 : runs[goalRun].length - 2 - goalAt;
    const auto reach = [&](int v, float g, float f, int r, int begin, int last) {
        Node& nv = nodes[v];
        if ((nv.stamp == open || nv.stamp == closed) && nv.g <= g) return;
        nv = Node{g, open, r, begin, last};
        open_.push_back(entry(f, v));
        std::push_heap(open_.begin(), open_.end(), later);
    };
    // At the hub corridor `r` ends at, with `g` walked to the middle of its last edge.
    const auto arrive = [&](int r, int begin, float g) {
        const Run& run = runs[r];
        const int v = run.to;
        if (v == goal) g += glm::distance(run.end, to);
        reach(v, g, v == goal ? g : g + Estimate(v, run.end, goalLandmarks, to), r, begin,
              run.length - 1);
    };
    // At the goal, at position `at` of corridor `r` with `g` walked to the middle of its edge.
    const auto arriveInside = [&](int r, int begin, int at, float g) {
        g += glm::distance(middle[run[runs[r].first + at]], to);
        reach(target, g, g, r, begin, at);
    };
    // From the start's own position along corridor `r`, entering it at position `begin`: to
    // the goal if it lies ahead, and to the hub at the end.
    const auto leave = [&](int r, int begin, int goalPos) {
        const float* at = runAt + runs[r].first;
        const float g0 = glm::distance(from, middle[run[runs[r].first + begin]]) - at[begin];
        if (goalPos >= begin && Open(r, begin, goalPos))
            arriveInside(r, begin, goalPos, g0 + at[goalPos]);
        const int last = runs[r].length - 1;
        if (Open(r, begin, last)) arrive(r, begin, g0 + at[last]);
    };

    open_.clear();
    if (hub_[start]) {
        nodes[start] = Node{0, open, -1, 0, 0};
        open_.push_back(entry(Estimate(start, from, goalLandmarks, to), start));
    } else {
        const int r = along_[start], back = runs[r].back;
        const int at = alongAt_[start], backAt = runs[r].length - 2 - at;
        leave(r, at + 1, r == goalRun ? goalAt : back == goalRun ? goalBackAt : -1);
        leave(back, backAt + 1, back == goalRun ? goalAt : r == goalRun ? goalBackAt : -1);
    }
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const int u = static_cast<int>(open_.back() & 0xffffffffu);
        open_.pop_back();
        Node& nu = nodes[u];
        if (nu.stamp == closed) continue;  // a stale entry: reached cheaper since
        nu.stamp = closed;
        if (u == target) break;
        const float gu = nu.g;
        // Hubs are entered at the end of a corridor: its last edge leads back.
        const int back = nu.run >= 0 ? runs[nu.run].back : -1;
        const float* hop = nu.run >= 0 ? hops + runs[nu.run].hops : nullptr;
        const int firstEdge = first[u], lastEdge = first[u + 1];
        for (int e = firstEdge; e < lastEdge; ++e) {
            if (e == back) continue;
            const float g = gu + (hop ? hop[e - firstEdge] : glm::distance(from, middle[e]));
            if (e == goalRun || e == goalBack) {
                const int at = e == goalRun ? goalAt : goalBackAt;
                if (Open(e, 0, at)) arriveInside(e, 0, at, g + runAt[runs[e].first + at]);
            }
            const Run& r = runs[e];
            if (blocked[r.to] || (r.corridor >= 0 && closedIn[r.corridor] > 0)) continue;
            if (r.deadEnd && r.to != goal) continue;
            arrive(e, 0, g + r.metres);
        }
    }
    return nodes_[target].stamp == closed && SpellCorridor(target, maxPolys);
}

bool PolyGraph::SpellCorridor(int target, int maxPolys) const {
    const Node* const nodes = nodes_.data();
    const int* const run = run_.data();
    const Run* const runs = runs_.data();
    // Back from the goal node by node, the corridors crossed: counted, then spelled out.
    // A node reached from inside a corridor (begin above 0) was left from the start.
    const auto previous = [&](const Node& node) {
        return node.run < 0 || node.begin > 0 ? -1 : from_[node.run];
    };
    size_t count = 0;
    for (int u = target; u >= 0; u = previous(nodes[u]))
        if (nodes[u].run >= 0) count += static_cast<size_t>(nodes[u].last - nodes[u].begin + 1);
    // The corridor's polygons are one more than the edges crossed between them.
    if (count + 1 > static_cast<size_t>(maxPolys)) return false;
    corridorEdges_.resize(count);
    int* out = corridorEdges_.data() + count;
    for (int u = target; u >= 0; u = previous(nodes[u])) {
        const Node& node = nodes[u];
        if (node.run < 0) continue;
        const size_t n = static_cast<size_t>(node.last - node.begin + 1);
        out -= n;
        std::copy_n(run + runs[node.run].first + node.begin, n, out);
        pieces_.push_back(
            Piece{static_cast<int>(out - corridorEdges_.data()), node.run, node.begin, node.last});
    }
    std::reverse(pieces_.begin(), pieces_.end());
    return true;
}

void PolyGraph::CorridorPolys(int start, std::vector<int>& out) const {
    out.assign(1, start);
    for (int e : corridorEdges_) out.push_back(to_[static_cast<size_t>(e)]);
}

bool PolyGraph::SetCorridor(const std::vector<int>& polys) const {
    corridorEdges_.clear();
    pieces_.clear();
    for (size_t i = 1; i < polys.size(); ++i) {
        const int a = polys[i - 1], b = polys[i];
        if (a < 0 || a >= size() || b < 0 || b >= size()) return false;
        int edge = -1;
        for (int e = first_[a]; e < first_[a + 1] && edge < 0; ++e)
            if (to_[e] == b) edge = e;
        if (edge < 0) return false;
        corridorEdges_.push_back(edge);
    }
    return true;
}

void PolyGraph::StraightPath(const glm::vec3& from, const glm::vec3& to, int maxCorners,
                             std::vector<glm::vec3>& corners) const {
    corners.clear();
    const auto add = [&](const glm::vec3& p) {
        if (corners.empty() || !Same(corners.back(), p)) corners.push_back(p);
        return static_cast<int>(corners.size()) < maxCorners;
    };
    if (!add(from)) return;
    const int portals = static_cast<int>(corridorEdges_.size());
    corners.reserve(static_cast<size_t>(portals) + 2);  // a corner per portal at most
    const int* const edges = corridorEdges_.data();
    const glm::vec3* const ends = portal_.data();
    const auto end = [&](int i, int side) -> const glm::vec3& {
        return ends[static_cast<size_t>(edges[i]) * 2 + static_cast<size_t>(side)];
    };
    Funnel f(from);
    // A corner at portal `i` that its corridor's own path turns at too: that path's next
    // corners up to where the corridor leaves the one found are this one's, and the funnel
    // goes on from the last of them. False once the corners are full.
    size_t piece = 0;
    const auto follow = [&](int& i, int side) {
        while (piece < pieces_.size() &&
               pieces_[piece].start + pieces_[piece].last - pieces_[piece].begin < i)
            ++piece;
        if (piece == pieces_.size()) return true;
        const Piece& p = pieces_[piece];
        const Run& r = runs_[static_cast<size_t>(p.run)];
        const Bend* const first = bends_.data() + r.bends;
        const Bend* const last = first + r.bendCount;
        const int at = p.begin + i - p.start;
        const Bend* b = std::lower_bound(
            first, last, at, [](const Bend& bend, int index) { return bend.at < index; });
        if (b == last || b->at != at || b->side != side) return true;
        int next = -1, nextSide = 0;
        for (++b; b != last && b->seen <= p.last; ++b) {
            next = p.start + b->at - p.begin;
            nextSide = b->side;
            if (!add(end(next, nextSide))) return false;
        }
        if (next >= 0) {
            f.Restart(end(next, nextSide), next);
            i = next;
        }
        return true;
    };
    for (int i = 0; i <= portals; ++i) {
        const glm::vec3& l = i < portals ? end(i, 0) : to;
        const glm::vec3& r = i < portals ? end(i, 1) : to;
        // Starting right on the first edge: it cannot bend the line.
        if (i == 0 && i < portals && DistToSegment2D(f.apex, l, r) < 0.001f * 0.001f) continue;
        const int side = f.Step(l, r, i);
        if (side < 0) continue;
        const int index = side == 0 ? f.leftIndex : f.rightIndex;
        const glm::vec3 at = side == 0 ? f.left : f.right;
        f.Restart(at, index);
        i = index;
        if (!add(at)) return;
        if (index < portals && !pieces_.empty() && !follow(i, side)) return;
    }
    add(to);
}

}  // namespace eng
