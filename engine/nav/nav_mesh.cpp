#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

namespace eng {
namespace {
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
constexpr int kQueryNodes = 8192;

// Recast's allocations, freed on every way out of Build.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};
}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const std::vector<float>& verts, const std::vector<int>& tris,
                    const NavBuildSettings& s, std::string& error) {
    query_.reset();
    mesh_.reset();
    polys_ = 0;
    const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    if (nv == 0 || nt == 0) {
        error = "no geometry";
        return false;
    }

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
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;  // 0 crashes this Recast build in the detail pass
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // headroom above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastParts p;
    p.solid = rcAllocHeightfield();
    if (!p.solid || !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *p.solid,
                              cfg.walkableClimb)) {
        error = "rasterising failed";
        return false;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

    p.compact = rcAllocCompactHeightfield();
    if (!p.compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid,
                                   *p.compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.compact) ||
        !rcBuildRegionsMonotone(&ctx, *p.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed";
        return false;
    }
    p.contours = rcAllocContourSet();
    if (!p.contours || !rcBuildContours(&ctx, *p.compact, cfg.maxSimplificationError,
                                        cfg.maxEdgeLen, *p.contours)) {
        error = "building contours failed";
        return false;
    }
    p.poly = rcAllocPolyMesh();
    if (!p.poly || !rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.poly)) {
        error = "building polygons failed";
        return false;
    }
    if (p.poly->npolys == 0) {
        error = "nothing walkable";
        return false;
    }
    p.detail = rcAllocPolyMeshDetail();
    if (!p.detail || !rcBuildPolyMeshDetail(&ctx, *p.poly, *p.compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *p.detail)) {
        error = "building the detail mesh failed";
        return false;
    }
    for (int i = 0; i < p.poly->npolys; ++i)
        p.poly->flags[i] = p.poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params{};
    params.verts = p.poly->verts;
    params.vertCount = p.poly->nverts;
    params.polys = p.poly->polys;
    params.polyAreas = p.poly->areas;
    params.polyFlags = p.poly->flags;
    params.polyCount = p.poly->npolys;
    params.nvp = p.poly->nvp;
    params.detailMeshes = p.detail->meshes;
    params.detailVerts = p.detail->verts;
    params.detailVertsCount = p.detail->nverts;
    params.detailTris = p.detail->tris;
    params.detailTriCount = p.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    std::memcpy(params.bmin, p.poly->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, p.poly->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "too many polygons for one navigation tile";
        return false;
    }
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        mesh_.reset();
        error = "Detour refused the mesh";
        return false;
    }
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        query_.reset();
        mesh_.reset();
        error = "Detour query set-up failed";
        return false;
    }
    polys_ = p.poly->npolys;
    return true;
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

bool NavMesh::FindPath(const glm::vec3& start, const glm::vec3& end,
                       std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (!query_) return false;
    dtQueryFilter filter;
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef startRef = 0, endRef = 0;
    float s[3], e[3];
    if (dtStatusFailed(query_->findNearestPoly(&start.x, ext, &filter, &startRef, s)) || !startRef)
        return false;
    if (dtStatusFailed(query_->findNearestPoly(&end.x, ext, &filter, &endRef, e)) || !endRef)
        return false;

    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    const dtStatus st =
        query_->findPath(startRef, endRef, s, e, &filter, path, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    if (path[count - 1] != endRef) query_->closestPointOnPoly(path[count - 1], e, e, nullptr);

    float pts[kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(
            query_->findStraightPath(s, e, path, count, pts, nullptr, nullptr, &n, kMaxCorners)))
        return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    return !corners.empty();
}

}  // namespace eng
