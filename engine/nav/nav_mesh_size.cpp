// What a navigation mesh of some geometry would cost, found before Recast is asked: its
// columns, and the spans it would stack in them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/nav/nav_mesh.h"

namespace eng {
namespace {

std::string Metres(double m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g m", m);
    return buf;
}

std::string Count(double n) { return std::to_string(static_cast<long long>(n)); }

// A part's bounds in height-field cells: columns x0..x1, z0..z1, heights y0..y1.
struct Piece {
    int x0, x1, z0, z1;
    long long y0, y1;
};

// A run of solid in a block of columns: heights, and the columns it covers there.
struct Layer {
    long long y0, y1;
    double columns;
};

// The spans stacked in blocks of `side` × `side` columns. Each block keeps its layers apart
// where Recast would: parts whose heights overlap or touch merge into one span per column;
// apart they are a span each. A layer counts the columns its parts cover, up to the block's.
class SpanCount {
public:
    SpanCount(int width, int depth, int side)
        : width_(width),
          depth_(depth),
          side_(side),
          across_((width + side - 1) / side),
          blocks_(static_cast<size_t>(across_) * static_cast<size_t>((depth + side - 1) / side)) {}

    void Add(const Piece& p) {
        for (int bz = p.z0 / side_; bz <= p.z1 / side_; ++bz)
            for (int bx = p.x0 / side_; bx <= p.x1 / side_; ++bx) {
                const int x0 = std::max(p.x0, bx * side_),
                          x1 = std::min(p.x1, bx * side_ + side_ - 1);
                const int z0 = std::max(p.z0, bz * side_),
                          z1 = std::min(p.z1, bz * side_ + side_ - 1);
                const double block = static_cast<double>(std::min(side_, width_ - bx * side_)) *
                                     std::min(side_, depth_ - bz * side_);
                Merge(blocks_[static_cast<size_t>(bz) * across_ + bx],
                      {p.y0, p.y1, static_cast<double>(x1 - x0 + 1) * (z1 - z0 + 1)}, block);
            }
    }
    double spans() const { return spans_; }

private:
    void Merge(std::vector<Layer>& layers, Layer add, double block) {
        double before = 0;
        for (size_t i = 0; i < layers.size();) {
            const Layer& l = layers[i];
            if (l.y1 < add.y0 || l.y0 > add.y1) {
                ++i;
                continue;
            }
            before += std::min(l.columns, block);
            add = {std::min(add.y0, l.y0), std::max(add.y1, l.y1), add.columns + l.columns};
            layers[i] = layers.back();
            layers.pop_back();
            i = 0;  // the grown layer may reach one passed over
        }
        layers.push_back(add);
        spans_ += std::min(add.columns, block) - before;
    }

    int width_, depth_, side_, across_;
    std::vector<std::vector<Layer>> blocks_;
    double spans_ = 0;
};

}  // namespace

bool NavMesh::Bounds(const NavGeometry& g, glm::vec3& lo, glm::vec3& hi) {
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = glm::vec3(-std::numeric_limits<float>::max());
    const size_t nv = g.verts.size() / 3;
    for (size_t i = 0; i < nv; ++i) {
        const glm::vec3 v(g.verts[i * 3], g.verts[i * 3 + 1], g.verts[i * 3 + 2]);
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    for (const NavBox& b : g.boxes) {
        lo = glm::min(lo, b.min);
        hi = glm::max(hi, b.max);
    }
    return (nv > 0 && !g.tris.empty()) || !g.boxes.empty();
}

const std::string& NavGeometry::SourceOf(size_t i, bool triangle) const {
    static const std::string kNone;
    for (const Source& s : sources)
        if (i < (triangle ? s.trisEnd : s.boxesEnd)) return s.object;
    return kNone;
}

double NavMesh::EstimateSpans(const NavGeometry& g, const NavBuildSettings& s, double maxSpans,
                              long long& past, bool& triangle) {
    past = -1;
    triangle = false;
    glm::vec3 lo, hi;
    if (!Bounds(g, lo, hi)) return 0;
    // As Recast lays out its grid and BuildTile its height (headroom above the highest floor).
    const double cs = s.cellSize, ch = s.cellHeight;
    const int width = std::max(1, static_cast<int>((static_cast<double>(hi.x) - lo.x) / cs + 0.5));
    const int depth = std::max(1, static_cast<int>((static_cast<double>(hi.z) - lo.z) / cs + 0.5));
    const auto column = [&](float v, float origin, int n) {
        return static_cast<int>(std::clamp((static_cast<double>(v) - origin) / cs, 0.0, n - 1.0));
    };
    const auto piece = [&](const glm::vec3& a, const glm::vec3& b) {
        return Piece{
            column(a.x, lo.x, width),
            column(b.x, lo.x, width),
            column(a.z, lo.z, depth),
            column(b.z, lo.z, depth),
            static_cast<long long>(std::floor((static_cast<double>(a.y) - lo.y) / ch)),
            static_cast<long long>(std::floor((static_cast<double>(b.y) - lo.y) / ch)) + 1};
    };
    const size_t nt = g.tris.size() / 3, nv = g.verts.size() / 3;
    const auto triangleBounds = [&](size_t t, glm::vec3& a, glm::vec3& b) {
        a = glm::vec3(std::numeric_limits<float>::max());
        b = -a;
        for (int k = 0; k < 3; ++k) {
            const auto v = static_cast<size_t>(g.tris[t * 3 + k]);
            if (v >= nv) return false;
            const glm::vec3 p(g.verts[v * 3], g.verts[v * 3 + 1], g.verts[v * 3 + 2]);
            a = glm::min(a, p), b = glm::max(b, p);
        }
        return true;
    };
    // Blocks as small as a bounded amount of work allows: a block is counted once per part
    // over it, and a few million of those take a few hundredths of a second.
    int side = 8;
    for (;; side *= 2) {
        double work = 0;
        const auto blocks = [&](const Piece& p) {
            return (p.x1 / side - p.x0 / side + 1.0) * (p.z1 / side - p.z0 / side + 1.0);
        };
        for (const NavBox& b : g.boxes) work += blocks(piece(b.min, b.max));
        glm::vec3 a, b;
        for (size_t t = 0; t < nt; ++t)
            if (triangleBounds(t, a, b)) work += blocks(piece(a, b));
        if (work <= 4e6 || side >= std::max(width, depth)) break;
    }
    SpanCount count(width, depth, side);
    const auto note = [&](long long i, bool tri) {
        if (past < 0 && count.spans() > maxSpans) past = i, triangle = tri;
    };
    size_t box = 0, tri = 0;
    const auto upTo = [&](size_t boxesEnd, size_t trisEnd) {
        for (; box < std::min(boxesEnd, g.boxes.size()); ++box) {
            count.Add(piece(g.boxes[box].min, g.boxes[box].max));
            note(static_cast<long long>(box), false);
        }
        glm::vec3 a, b;
        for (; tri < std::min(trisEnd, nt); ++tri) {
            if (triangleBounds(tri, a, b)) count.Add(piece(a, b));
            note(static_cast<long long>(tri), true);
        }
    };
    for (const NavGeometry::Source& source : g.sources) upTo(source.boxesEnd, source.trisEnd);
    upTo(g.boxes.size(), nt);
    return count.spans();
}

std::string NavMesh::CheckSize(const NavGeometry& g, const NavBuildSettings& s, double maxSpans) {
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !std::isfinite(s.cellSize) ||
        !std::isfinite(s.cellHeight))
        return "the cell size must be a number of metres above 0";
    glm::vec3 lo, hi;
    if (!Bounds(g, lo, hi)) return "";
    for (int i = 0; i < 3; ++i) {
        // NaN fails both comparisons.
        if (!(lo[i] >= -kMaxExtent && hi[i] <= kMaxExtent))
            return "solid geometry reaches " +
                   Metres(std::max(std::abs(static_cast<double>(lo[i])),
                                   std::abs(static_cast<double>(hi[i])))) +
                   " from the origin; at most " + Metres(kMaxExtent) + " is supported";
    }
    // As Recast sizes its grid.
    const double cs = s.cellSize;
    const double width = std::floor((static_cast<double>(hi.x) - lo.x) / cs + 0.5),
                 depth = std::floor((static_cast<double>(hi.z) - lo.z) / cs + 0.5);
    if (width < 1 || depth < 1)
        return "the solid geometry is narrower than one navigation cell (" + Metres(cs) + ")";
    if (width * depth > kMaxColumns)
        return "the solid geometry spans " + Metres(hi.x - lo.x) + " by " + Metres(hi.z - lo.z) +
               ", " + Count(width) + " by " + Count(depth) + " navigation cells of " + Metres(cs) +
               "; at most " + Count(kMaxColumns) +
               " cells are supported (a larger navCellSize or a smaller level will do)";
    long long past = -1;
    bool triangle = false;
    const double spans = EstimateSpans(g, s, maxSpans, past, triangle);
    if (past < 0) return "";
    const std::string& object = g.SourceOf(static_cast<size_t>(past), triangle);
    return (object.empty() ? std::string("the solid geometry") : "object " + object) +
           " takes the navigation height field past " + Count(maxSpans) + " spans (about " +
           Count(spans) + " in all: floors over each other × their cells of " + Metres(cs) +
           "); at most " + Count(maxSpans) +
           " are supported (fewer floors over each other, a smaller level or a larger "
           "navCellSize will do)";
}

}  // namespace eng
