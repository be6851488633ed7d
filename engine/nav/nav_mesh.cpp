#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/nav/nav_cache.h"
#include "engine/nav/nav_mesh_detail.h"

namespace eng {
namespace {
// Paths are as long as the mesh makes them: a corridor crosses each polygon at most once.
constexpr int kNoLimit = std::numeric_limits<int>::max();
// Small regions are merged into their neighbours for fewer, larger polygons and so shorter
// searches, but Recast's polygon pass costs about the cube of a region's outline: in a
// 40 × 40-cell maze, a merge area of 400 cells took half as long again for 4% fewer polygons.
constexpr int kMergeRegionArea = 150;
// The area of doorway floor: Recast keeps regions, and so polygons, from crossing between
// areas, which gives each doorway polygons of its own to close.
constexpr unsigned char kDoorwayArea = 1;

// Recast's allocations, freed on every way out of Build.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
    }
};

// Each column the box covers gets the top span its faces' triangles would give (the top
// face's voxel, walkable), reaching down to the box's bottom: solid, where the triangles
// leave a hollow shell that a tall box could hide a walkable island in.
bool RasterizeBox(rcContext& ctx, const NavBox& b, rcHeightfield& hf, int flagMergeThr) {
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    const float by = hf.bmax[1] - hf.bmin[1];
    float smin = b.min.y - hf.bmin[1], smax = b.max.y - hf.bmin[1];
    if (smax < 0.0f || smin > by) return true;
    smin = std::max(smin, 0.0f);
    smax = std::min(smax, by);
    const auto lo = static_cast<unsigned short>(std::clamp(
        static_cast<int>(std::floor(smin * ich)), 0, static_cast<int>(RC_SPAN_MAX_HEIGHT)));
    const auto hi =
        static_cast<unsigned short>(std::clamp(static_cast<int>(std::floor(smax * ich)) + 1, lo + 1,
                                               static_cast<int>(RC_SPAN_MAX_HEIGHT)));
    const auto cell = [ics](float v, float origin, int n) {
        return std::clamp(static_cast<int>((v - origin) * ics), 0, n - 1);
    };
    const int x0 = cell(b.min.x, hf.bmin[0], hf.width), x1 = cell(b.max.x, hf.bmin[0], hf.width);
    const int z0 = cell(b.min.z, hf.bmin[2], hf.height), z1 = cell(b.max.z, hf.bmin[2], hf.height);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (!rcAddSpan(&ctx, hf, x, z, lo, hi, RC_WALKABLE_AREA, flagMergeThr)) return false;
    return true;
}

// Leaves out the walkable spans that cannot be walked to from any point of `from`: in a maze
// the tops of its walls are as much floor as its corridors, and Recast would make polygons of
// both. Two spans of neighbouring columns join as Recast's compact height field joins them
// (headroom for the agent, a step no higher than it climbs), before the filters and erosion
// can narrow a gap: what is kept is never less than an agent could reach. Each point starts
// at the walkable span nearest it, within 2 m sideways and 4 m up or down (as far as a path's
// ends are looked for); when no point has one, everything is kept. Walkable spans are all of
// RC_WALKABLE_AREA here, before any other area is marked.
void KeepReachable(rcHeightfield& hf, const std::vector<glm::vec3>& from, int walkableHeight,
                   int walkableClimb) {
    if (from.empty()) return;
    // A reached span is marked by an area of its own until the end.
    constexpr unsigned kReached = RC_WALKABLE_AREA - 1;
    const int w = hf.width, h = hf.height;
    struct Span {
        int x, z;
        rcSpan* span;
    };
    std::vector<Span> open;
    const auto top = [](const rcSpan* s) {
        return s->next ? static_cast<int>(s->next->smin) : static_cast<int>(RC_SPAN_MAX_HEIGHT);
    };
    const int reach = static_cast<int>(std::ceil(2.0f / hf.cs));
    for (const glm::vec3& p : from) {
        const int cx = static_cast<int>(std::floor((p.x - hf.bmin[0]) / hf.cs));
        const int cz = static_cast<int>(std::floor((p.z - hf.bmin[2]) / hf.cs));
        float best = std::numeric_limits<float>::max();
        Span nearest{0, 0, nullptr};
        for (int z = std::max(cz - reach, 0); z <= std::min(cz + reach, h - 1); ++z)
            for (int x = std::max(cx - reach, 0); x <= std::min(cx + reach, w - 1); ++x)
                for (rcSpan* s = hf.spans[x + z * w]; s; s = s->next) {
                    if (s->area == RC_NULL_AREA) continue;
                    const glm::vec3 at(hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs,
                                       hf.bmin[1] + static_cast<float>(s->smax) * hf.ch,
                                       hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs);
                    if (std::abs(at.y - p.y) > 4.0f) continue;
                    const glm::vec3 d = at - p;
                    if (const float far = glm::dot(d, d); far < best)
                        best = far, nearest = {x, z, s};
                }
        if (nearest.span && nearest.span->area != kReached) {
            nearest.span->area = kReached;
            open.push_back(nearest);
        }
    }
    if (open.empty()) return;  // nothing to walk from: keep it all
    while (!open.empty()) {
        const Span at = open.back();
        open.pop_back();
        const int bot = at.span->smax, roof = top(at.span);
        for (int dir = 0; dir < 4; ++dir) {
            const int x = at.x + rcGetDirOffsetX(dir), z = at.z + rcGetDirOffsetY(dir);
            if (x < 0 || z < 0 || x >= w || z >= h) continue;
            for (rcSpan* s = hf.spans[x + z * w]; s; s = s->next) {
                if (s->area != RC_WALKABLE_AREA) continue;
                const int nbot = s->smax;
                if (std::min(roof, top(s)) - std::max(bot, nbot) < walkableHeight ||
                    std::abs(nbot - bot) > walkableClimb)
                    continue;
                s->area = kReached;
                open.push_back({x, z, s});
            }
        }
    }
    for (int c = 0; c < w * h; ++c)
        for (rcSpan* s = hf.spans[c]; s; s = s->next)
            s->area = s->area == kReached ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

float Cross2D(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// A door's footprint grown by `r` on every side (corners mitred), wound counter-clockwise.
std::vector<glm::vec2> GrowFootprint(const NavDoorway& d, float r) {
    std::vector<glm::vec2> v(std::begin(d.corners), std::end(d.corners));
    float area = 0;
    for (size_t i = 0; i < v.size(); ++i) area += Cross2D(v[i], v[(i + 1) % v.size()]);
    if (std::abs(area) < 1e-6f) {  // no thickness: its bounds grown will do
        glm::vec2 lo = v[0], hi = v[0];
        for (const glm::vec2& c : v) lo = glm::min(lo, c), hi = glm::max(hi, c);
        lo -= r, hi += r;
        return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    }
    if (area < 0) std::reverse(v.begin(), v.end());
    std::vector<glm::vec2> out(v.size());
    const auto outward = [&](size_t i) {  // of the edge from v[i] to the next corner
        const glm::vec2 e = glm::normalize(v[(i + 1) % v.size()] - v[i]);
        return glm::vec2(e.y, -e.x);
    };
    for (size_t i = 0; i < v.size(); ++i) {
        const glm::vec2 a = outward((i + v.size() - 1) % v.size()), b = outward(i);
        out[i] = v[i] + (a + b) * (r / std::max(1.0f + glm::dot(a, b), 0.1f));
    }
    return out;
}

bool Inside(const std::vector<glm::vec2>& poly, const glm::vec2& p) {
    for (size_t i = 0; i < poly.size(); ++i)
        if (Cross2D(poly[(i + 1) % poly.size()] - poly[i], p - poly[i]) < 0) return false;
    return true;
}

// Whether segments a-b and c-d cross or touch.
bool SegmentsMeet(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
    const float d1 = Cross2D(b - a, c - a), d2 = Cross2D(b - a, d - a);
    const float d3 = Cross2D(d - c, a - c), d4 = Cross2D(d - c, b - c);
    return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) &&
           ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
}
}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
    query_.reset();
    mesh_.reset();
    polys_ = 0;
    lastEnd_ = {};
    doorways_.clear();
    closedAround_.clear();
    fromCache_ = false;
    const int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
    if ((nv == 0 || nt == 0) && g.boxes.empty()) {
        error = "no geometry";
        return false;
    }
    if (error = CheckSize(g, s, maxSpans_); !error.empty()) return false;

    // A closed door keeps an agent's middle the agent's radius away, as a wall does; headroom
    // counts too, so a door hanging lower than an agent is tall still shuts the floor under it.
    doorways_.reserve(g.doorways.size());
    for (const NavDoorway& d : g.doorways) {
        Doorway& w = doorways_.emplace_back();
        w.outline = GrowFootprint(d, s.agentRadius);
        w.minY = d.minY - s.agentHeight;
        w.maxY = d.maxY;
        w.open = d.open;
    }

    // Recast takes most of a level's load; the same geometry gives the same mesh.
    unsigned char* data = nullptr;
    int size = 0;
    const uint64_t key = cacheDir_.empty() ? 0 : NavCache::Key(g, s);
    if (!cacheDir_.empty()) {
        const std::vector<unsigned char> kept = NavCache::Read(cacheDir_, key, cacheScene_);
        if (!kept.empty() && (data = static_cast<unsigned char*>(
                                  dtAlloc(static_cast<int>(kept.size()), DT_ALLOC_PERM)))) {
            std::memcpy(data, kept.data(), kept.size());
            size = static_cast<int>(kept.size());
            fromCache_ = true;
        }
    }
    if (!data) {
        data = BuildTile(g, s, size, error);
        if (!data) return false;
        if (!cacheDir_.empty()) NavCache::Write(cacheDir_, key, data, size, cacheScene_);
    }
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        mesh_.reset();
        error = "Detour refused the mesh";
        return false;
    }
    // A search visits each polygon at most once, so one node per polygon never runs out,
    // and the pool stays no larger than the search can use.
    const int polys = std::as_const(*mesh_).getTile(0)->header->polyCount;
    const int nodes = std::clamp(polys + 1, 64, 65535);
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), nodes))) {
        query_.reset();
        mesh_.reset();
        error = "Detour query set-up failed";
        return false;
    }
    polys_ = polys;
    // The graph is read with every doorway open; the closed ones shut after.
    graph_.Build(*mesh_);
    FindDoorwayPolys();
    closedAround_.assign(static_cast<size_t>(polys_), 0);
    for (int i = 0; i < doorwayCount(); ++i) {
        if (doorways_[i].open) continue;
        doorways_[i].open = true;
        SetDoorwayOpen(i, false);
    }
    return true;
}

namespace {
// How Recast voxelises `s` over the box from `lo` to `hi`.
rcConfig ConfigFor(const NavBuildSettings& s, const glm::vec3& lo, const glm::vec3& hi) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = kMergeRegionArea;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;  // 0 crashes this Recast build in the detail pass
    cfg.detailSampleMaxError = cfg.ch;
    std::memcpy(cfg.bmin, &lo.x, sizeof(cfg.bmin));
    std::memcpy(cfg.bmax, &hi.x, sizeof(cfg.bmax));
    cfg.bmax[1] += s.agentHeight;  // headroom above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The geometry's triangles and boxes in `hf`; false when Recast runs out of memory.
bool Rasterize(rcContext& ctx, const NavGeometry& g, const rcConfig& cfg, rcHeightfield& hf) {
    const int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
    if (nt > 0) {
        std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt,
                                areas.data());
        if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, hf,
                                  cfg.walkableClimb))
            return false;
    }
    for (const NavBox& b : g.boxes)
        if (!RasterizeBox(ctx, b, hf, cfg.walkableClimb)) return false;
    return true;
}

// The spans the compact height field will be made of: those left walkable.
double WalkableSpans(const rcHeightfield& hf) {
    double n = 0;
    for (int i = 0; i < hf.width * hf.height; ++i)
        for (const rcSpan* s = hf.spans[i]; s; s = s->next) n += s->area != RC_NULL_AREA;
    return n;
}

// Detour's tile data from Recast's polygons and their detail; null when it will not fit.
unsigned char* TileData(const rcPolyMesh& poly, const DetailMesh& detail, const NavBuildSettings& s,
                        int& size) {
    dtNavMeshCreateParams params{};
    params.verts = poly.verts;
    params.vertCount = poly.nverts;
    params.polys = poly.polys;
    params.polyAreas = poly.areas;
    params.polyFlags = poly.flags;
    params.polyCount = poly.npolys;
    params.nvp = poly.nvp;
    params.detailMeshes = detail.meshes.data();
    params.detailVerts = detail.verts.data();
    params.detailVertsCount = static_cast<int>(detail.verts.size() / 3);
    params.detailTris = detail.tris.data();
    params.detailTriCount = static_cast<int>(detail.tris.size() / 4);
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    std::memcpy(params.bmin, poly.bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, poly.bmax, sizeof(params.bmax));
    params.cs = poly.cs;
    params.ch = poly.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    return dtCreateNavMeshData(&params, &data, &size) ? data : nullptr;
}
}  // namespace

unsigned char* NavMesh::BuildTile(const NavGeometry& g, const NavBuildSettings& s, int& size,
                                  std::string& error) const {
    glm::vec3 lo, hi;
    Bounds(g, lo, hi);
    const rcConfig cfg = ConfigFor(s, lo, hi);
    rcContext ctx(false);
    RecastParts p;
    p.solid = rcAllocHeightfield();
    if (!p.solid || !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    if (!Rasterize(ctx, g, cfg, *p.solid)) {
        error = "rasterising failed";
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    // Before the filters that only take floor away: they then skip what is left out.
    KeepReachable(*p.solid, g.reachableFrom, cfg.walkableHeight, cfg.walkableClimb);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);
    // The estimate CheckSize made can fall short where parts interleave; the real count
    // keeps Recast's passes within their bounds.
    if (const double spans = WalkableSpans(*p.solid); spans > maxSpans_) {
        error = "the solid geometry makes " + std::to_string(static_cast<long long>(spans)) +
                " walkable navigation spans; at most " +
                std::to_string(static_cast<long long>(maxSpans_)) +
                " are supported (fewer floors over each other, a smaller level or a larger "
                "navCellSize will do)";
        return nullptr;
    }

    p.compact = rcAllocCompactHeightfield();
    if (!p.compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid,
                                   *p.compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.compact)) {
        error = "building regions failed";
        return nullptr;
    }
    for (const Doorway& w : doorways_) {
        std::vector<float> verts;
        for (const glm::vec2& c : w.outline) verts.insert(verts.end(), {c.x, 0.0f, c.y});
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(w.outline.size()), w.minY, w.maxY,
                             kDoorwayArea, *p.compact);
    }
    if (!rcBuildRegionsMonotone(&ctx, *p.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed";
        return nullptr;
    }
    p.contours = rcAllocContourSet();
    if (!p.contours || !rcBuildContours(&ctx, *p.compact, cfg.maxSimplificationError,
                                        cfg.maxEdgeLen, *p.contours)) {
        error = "building contours failed";
        return nullptr;
    }
    p.poly = rcAllocPolyMesh();
    if (!p.poly || !rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.poly)) {
        error = "building polygons failed";
        return nullptr;
    }
    if (p.poly->npolys == 0) {
        error = "nothing walkable";
        return nullptr;
    }
    DetailMesh detail;
    if (!BuildDetail(ctx, *p.poly, *p.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                     detail)) {
        error = "building the detail mesh failed";
        return nullptr;
    }
    for (int i = 0; i < p.poly->npolys; ++i) {
        const unsigned char area = p.poly->areas[i];
        p.poly->flags[i] =
            area == RC_WALKABLE_AREA || area == kDoorwayArea ? PolyGraph::kWalkableFlag : 0;
    }
    unsigned char* data = TileData(*p.poly, detail, s, size);
    if (!data) error = "too many polygons for one navigation tile";
    return data;
}

void NavMesh::FindDoorwayPolys() {
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    if (doorways_.empty() || !tile || !tile->header) return;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& p = tile->polys[i];
        if (p.getArea() != kDoorwayArea || p.vertCount == 0) continue;
        glm::vec3 c(0.0f);
        for (int v = 0; v < p.vertCount; ++v)
            c += glm::vec3(tile->verts[p.verts[v] * 3], tile->verts[p.verts[v] * 3 + 1],
                           tile->verts[p.verts[v] * 3 + 2]);
        c /= static_cast<float>(p.vertCount);
        const glm::vec2 at(c.x, c.z);
        // Outlines may overlap (a double door): the polygon is then closed while either is.
        // Simplified contours can leave a middle just outside; the nearest doorway takes it.
        bool taken = false;
        size_t nearest = 0;
        float best = std::numeric_limits<float>::max();
        for (size_t d = 0; d < doorways_.size(); ++d) {
            Doorway& w = doorways_[d];
            if (c.y < w.minY - 0.5f || c.y > w.maxY + 0.5f) continue;
            if (Inside(w.outline, at)) {
                w.polys.push_back(i);
                taken = true;
            }
            glm::vec2 mid(0.0f);
            for (const glm::vec2& o : w.outline) mid += o;
            const float far = glm::distance(mid / static_cast<float>(w.outline.size()), at);
            if (far < best) best = far, nearest = d;
        }
        if (!taken && best < std::numeric_limits<float>::max())
            doorways_[nearest].polys.push_back(i);
    }
}

void NavMesh::SetDoorwayOpen(int i, bool open) {
    Doorway& w = doorways_[static_cast<size_t>(i)];
    if (w.open == open || !mesh_) return;
    w.open = open;
    lastEnd_.valid = false;  // the polygons a point may land on have changed
    ++doorwayChanges_;
    const dtNavMesh& mesh = *mesh_;
    const dtPolyRef base = mesh.getPolyRefBase(mesh.getTile(0));
    for (int poly : w.polys) {
        unsigned char& closed = closedAround_[static_cast<size_t>(poly)];
        closed = static_cast<unsigned char>(open ? closed - 1 : closed + 1);
        mesh_->setPolyFlags(base | static_cast<dtPolyRef>(poly),
                            closed ? 0 : PolyGraph::kWalkableFlag);
        graph_.SetBlocked(poly, closed != 0);
    }
}

bool NavMesh::DoorwayCrosses(int i, const glm::vec3& a, const glm::vec3& b) const {
    const Doorway& w = doorways_[static_cast<size_t>(i)];
    if (std::max(a.y, b.y) < w.minY || std::min(a.y, b.y) > w.maxY) return false;
    const glm::vec2 p(a.x, a.z), q(b.x, b.z);
    if (Inside(w.outline, p) || Inside(w.outline, q)) return true;
    for (size_t k = 0; k < w.outline.size(); ++k)
        if (SegmentsMeet(p, q, w.outline[k], w.outline[(k + 1) % w.outline.size()])) return true;
    return false;
}

bool NavMesh::NearestPoint(const glm::vec3& p, float reach, glm::vec3& out) const {
    if (!query_) return false;
    dtQueryFilter filter;
    const float ext[3] = {reach, reach, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, ext, &filter, &ref, nearest)) || !ref)
        return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

static_assert(std::is_same_v<dtPolyRef, unsigned>, "the header names polygon references unsigned");

bool NavMesh::Ends(const glm::vec3& start, const glm::vec3& end, unsigned& startRef,
                   unsigned& endRef, glm::vec3& s, glm::vec3& e) const {
    if (!query_) return false;
    dtQueryFilter filter;
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    startRef = endRef = 0;
    if (dtStatusFailed(query_->findNearestPoly(&start.x, ext, &filter, &startRef, &s.x)) ||
        !startRef)
        return false;
    return EndOf(end, endRef, e);
}

bool NavMesh::EndOf(const glm::vec3& end, unsigned& endRef, glm::vec3& e) const {
    // Every creature chasing the player asks for the same goal in a frame: look it up once.
    if (lastEnd_.valid && lastEnd_.point == end) {
        endRef = lastEnd_.ref;
        e = lastEnd_.nearest;
        return endRef != 0;
    }
    dtQueryFilter filter;
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    endRef = 0;
    if (dtStatusFailed(query_->findNearestPoly(&end.x, ext, &filter, &endRef, &e.x))) endRef = 0;
    lastEnd_ = {true, end, endRef, e};
    return endRef != 0;
}

NavCorridor::NavCorridor() = default;
NavCorridor::~NavCorridor() = default;

bool NavMesh::FindPath(const glm::vec3& start, const glm::vec3& end,
                       std::vector<glm::vec3>& corners, bool* reached, NavCorridor* keep) const {
    corners.clear();
    if (keep) keep->valid_ = false;
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 s, e;
    if (!Ends(start, end, startRef, endRef, s, e)) return false;
    const int startPoly = static_cast<int>(mesh_->decodePolyIdPoly(startRef));
    const int endPoly = static_cast<int>(mesh_->decodePolyIdPoly(endRef));
    if (!graph_.FindCorridor(startPoly, endPoly, s, e, kNoLimit))
        return FindPathWithDetour(start, end, corners, reached);  // out of reach: a partial path
    if (reached) *reached = true;
    graph_.StraightPath(s, e, kNoLimit, corners);
    if (keep && !corners.empty()) {
        graph_.CorridorPolys(startPoly, scratchPolys_);
        const dtNavMesh& m = *mesh_;
        const dtPolyRef base = m.getPolyRefBase(m.getTile(0));
        std::vector<dtPolyRef> refs;
        refs.reserve(scratchPolys_.size());
        for (int p : scratchPolys_) refs.push_back(base | static_cast<dtPolyRef>(p));
        // A corridor takes its room once; with room to grow as the target wanders before the
        // next search.
        const int room = static_cast<int>(refs.size()) + 64;
        bool ready = keep->corridor_ && keep->room_ >= room;
        if (!ready) {
            keep->corridor_ = std::make_unique<dtPathCorridor>();
            keep->room_ = std::max(room, 256);
            ready = keep->corridor_->init(keep->room_);
        }
        if (ready) {
            keep->corridor_->reset(refs.front(), &s.x);
            keep->corridor_->setCorridor(&e.x, refs.data(), static_cast<int>(refs.size()));
            keep->valid_ = true;
            keep->doorways_ = doorwayChanges_;
        }
    }
    return !corners.empty();
}

bool NavMesh::FollowPath(NavCorridor& kept, const glm::vec3& from, const glm::vec3& end,
                         std::vector<glm::vec3>& corners) const {
    if (!query_ || !kept.valid_ || kept.doorways_ != doorwayChanges_) return false;
    dtPathCorridor& c = *kept.corridor_;
    dtQueryFilter filter;
    // Where the agent stands: it walked the corridor's straight path, which stays inside it.
    if (!c.movePosition(&from.x, query_.get(), &filter)) return false;
    const float* at = c.getPos();
    if (glm::distance(glm::vec2(at[0], at[2]), glm::vec2(from.x, from.z)) > 0.01f) return false;
    unsigned endRef = 0;
    glm::vec3 e;
    if (!EndOf(end, endRef, e)) return false;
    if (!c.moveTargetPosition(&e.x, query_.get(), &filter)) return false;
    const float* target = c.getTarget();
    if (c.getLastPoly() != endRef ||
        glm::distance(glm::vec3(target[0], target[1], target[2]), e) > 0.01f)
        return false;  // the goal moved out of the corridor's reach
    // The line is pulled through the adjusted corridor as a search's would be.
    scratchPolys_.clear();
    for (int i = 0; i < c.getPathCount(); ++i)
        scratchPolys_.push_back(static_cast<int>(mesh_->decodePolyIdPoly(c.getPath()[i])));
    if (!graph_.SetCorridor(scratchPolys_)) return false;
    const glm::vec3 start(at[0], at[1], at[2]);
    graph_.StraightPath(start, e, kNoLimit, corners);
    if (corners.empty()) return false;
    corners.front() = from;
    return true;
}

bool NavMesh::FindPathWithDetour(const glm::vec3& start, const glm::vec3& end,
                                 std::vector<glm::vec3>& corners, bool* reached) const {
    corners.clear();
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 s, e;
    if (!Ends(start, end, startRef, endRef, s, e)) return false;
    dtQueryFilter filter;
    std::vector<dtPolyRef> path(static_cast<size_t>(std::max(polys_, 1)));
    int count = 0;
    const dtStatus st = query_->findPath(startRef, endRef, &s.x, &e.x, &filter, path.data(), &count,
                                         static_cast<int>(path.size()));
    if (dtStatusFailed(st) || count == 0) return false;
    // Out of reach, the search ends as near the goal as it gets; so does the path.
    if (path[count - 1] != endRef) query_->closestPointOnPoly(path[count - 1], &e.x, &e.x, nullptr);
    if (reached) *reached = path[count - 1] == endRef;

    // A straight path has a corner per portal at most, and its two ends.
    std::vector<float> pts(static_cast<size_t>(count + 2) * 3);
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(&s.x, &e.x, path.data(), count, pts.data(), nullptr,
                                                nullptr, &n, count + 2)))
        return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    return !corners.empty();
}

}  // namespace eng
