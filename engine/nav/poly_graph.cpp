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
    for (size_t e = 0; e < to_.size(); ++e) {
        hopFirst_[e] = static_cast<int>(hop_.size());
        for (int k = first_[to_[e]]; k < first_[to_[e] + 1]; ++k)
            hop_.push_back(glm::distance(middle_[e], middle_[k]));
    }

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

    // Landmarks far apart: each next one is the polygon farthest from those already chosen,
    // starting from the one farthest from the first walkable polygon.
    landmark_.assign(static_cast<size_t>(n) * kLandmarks, kInf);
    nodes_.assign(static_cast<size_t>(n), Node{0, 0, -1});
    stamp_ = 0;
    const auto first = std::find(walkable.begin(), walkable.end(), true);
    if (first == walkable.end()) return;
    std::vector<float> seed(static_cast<size_t>(n));
    Distances(static_cast<int>(first - walkable.begin()), seed.data(), 1);
    std::vector<float> nearest(static_cast<size_t>(n), kInf);  // to the chosen landmarks
    const float* last = seed.data();
    for (int k = 0; k < kLandmarks; ++k) {
        int pick = -1;
        float far = -1;
        for (int i = 0; i < n; ++i) {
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

void PolyGraph::Distances(int from, float* out, int stride) const {
    const int n = size();
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i) * stride] = kInf;
    out[static_cast<size_t>(from) * stride] = 0;
    std::vector<Entry> heap{{0.0f, from}};
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), kLater);
        const auto [d, u] = heap.back();
        heap.pop_back();
        if (d > out[static_cast<size_t>(u) * stride]) continue;
        for (int e = first_[u]; e < first_[u + 1]; ++e) {
            float& best = out[static_cast<size_t>(to_[e]) * stride];
            if (d + cost_[e] < best) {
                best = d + cost_[e];
                heap.emplace_back(best, to_[e]);
                std::push_heap(heap.begin(), heap.end(), kLater);
            }
        }
    }
}

void PolyGraph::SetBlocked(int poly, bool blocked) {
    if (poly >= 0 && poly < size()) blocked_[static_cast<size_t>(poly)] = blocked ? 1 : 0;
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
    if (!Connected(start, goal) || blocked_[start] || blocked_[goal]) return false;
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
    const int* const next = to_.data();
    const char* const blocked = blocked_.data();
    const glm::vec3* const middle = middle_.data();
    const int* const hopFirst = hopFirst_.data();
    const float* const hops = hop_.data();
    nodes[start] = Node{0, open, -1};
    open_.assign(1, entry(Estimate(start, from, goalLandmarks, to), start));
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const int u = static_cast<int>(open_.back() & 0xffffffffu);
        open_.pop_back();
        Node& nu = nodes[u];
        if (nu.stamp == closed) continue;  // a stale entry: reached cheaper since
        nu.stamp = closed;
        if (u == goal) break;
        const float gu = nu.g;
        const int firstEdge = first[u], lastEdge = first[u + 1];
        const float* hop = nu.edge >= 0 ? hops + hopFirst[nu.edge] : nullptr;
        for (int e = firstEdge; e < lastEdge; ++e) {
            const int v = next[e];
            if (blocked[v]) continue;
            const glm::vec3& at = middle[e];
            float g = gu + (hop ? hop[e - firstEdge] : glm::distance(from, at));
            if (v == goal) g += glm::distance(at, to);
            Node& nv = nodes[v];
            if ((nv.stamp == open || nv.stamp == closed) && nv.g <= g) continue;
            nv = Node{g, open, e};
            open_.push_back(entry(g + (v == goal ? 0.0f : Estimate(v, at, goalLandmarks, to)), v));
            std::push_heap(open_.begin(), open_.end(), later);
        }
    }
    if (nodes_[goal].stamp != closed) return false;
    // The corridor's polygons are one more than the edges crossed between them.
    for (int u = goal; nodes_[u].edge >= 0; u = from_[nodes_[u].edge]) {
        if (static_cast<int>(corridorEdges_.size()) + 1 == maxPolys) {
            corridorEdges_.clear();
            return false;
        }
        corridorEdges_.push_back(nodes_[u].edge);
    }
    std::reverse(corridorEdges_.begin(), corridorEdges_.end());
    return true;
}

void PolyGraph::CorridorPolys(int start, std::vector<int>& out) const {
    out.assign(1, start);
    for (int e : corridorEdges_) out.push_back(to_[static_cast<size_t>(e)]);
}

bool PolyGraph::SetCorridor(const std::vector<int>& polys) const {
    corridorEdges_.clear();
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

namespace {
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
}  // namespace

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
    glm::vec3 apex = from, left = from, right = from;
    int leftIndex = 0, rightIndex = 0;
    // One side of the funnel crossed over the other: that side's end is a corner, and the
    // funnel starts again from it. False once the corners are full.
    const auto corner = [&](const glm::vec3& at, int index, int& i) {
        apex = left = right = at;
        leftIndex = rightIndex = i = index;
        return add(at);
    };
    for (int i = 0; i <= portals; ++i) {
        glm::vec3 l = to, r = to;
        if (i < portals) {
            l = ends[static_cast<size_t>(edges[i]) * 2];
            r = ends[static_cast<size_t>(edges[i]) * 2 + 1];
            // Starting right on the first edge: it cannot bend the line.
            if (i == 0 && DistToSegment2D(apex, l, r) < 0.001f * 0.001f) continue;
        }
        if (Area2D(apex, right, r) <= 0.0f) {
            if (Same(apex, right) || Area2D(apex, left, r) > 0.0f) {
                right = r;
                rightIndex = i;
            } else {
                if (!corner(left, leftIndex, i)) return;
                continue;
            }
        }
        if (Area2D(apex, left, l) >= 0.0f) {
            if (Same(apex, left) || Area2D(apex, right, l) < 0.0f) {
                left = l;
                leftIndex = i;
            } else {
                if (!corner(right, rightIndex, i)) return;
                continue;
            }
        }
    }
    add(to);
}

}  // namespace eng
