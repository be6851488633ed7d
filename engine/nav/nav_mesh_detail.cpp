#include "engine/nav/nav_mesh_detail.h"

#include <algorithm>
#include <memory>

namespace eng {
namespace {
// Which polygons lie flat: their corners at the one height of all the floor their region
// covers. Recast's detail pass adds no height to them; it only triangulates them.
std::vector<bool> FlatPolys(const rcPolyMesh& mesh, const rcCompactHeightfield& chf) {
    constexpr int kNone = -1, kUneven = -2;
    std::vector<int> height(static_cast<size_t>(chf.maxRegions) + 1, kNone);
    for (int i = 0; i < chf.spanCount; ++i) {
        const unsigned short reg = chf.spans[i].reg;
        if (chf.areas[i] == RC_NULL_AREA || reg == 0 || reg > chf.maxRegions) continue;
        int& h = height[reg];
        h = h == kNone || h == chf.spans[i].y ? chf.spans[i].y : kUneven;
    }
    std::vector<bool> flat(static_cast<size_t>(mesh.npolys), false);
    for (int i = 0; i < mesh.npolys; ++i) {
        const unsigned short reg = mesh.regs[i];
        if (reg > chf.maxRegions || height[reg] < 0) continue;
        const unsigned short* corners = &mesh.polys[static_cast<size_t>(i) * mesh.nvp * 2];
        bool level = true;
        for (int k = 0; k < mesh.nvp && corners[k] != RC_MESH_NULL_IDX; ++k)
            level = level && mesh.verts[corners[k] * 3 + 1] == height[reg];
        flat[static_cast<size_t>(i)] = level;
    }
    return flat;
}

}  // namespace

// The detail mesh of `mesh`: the detail pass runs on the polygons that are not flat only (on
// a level of flat corridors it was a sixth of the build), the flat ones are fanned from their
// first corner as Detour does for a mesh without one.
bool BuildDetail(rcContext& ctx, const rcPolyMesh& mesh, const rcCompactHeightfield& chf,
                 float sampleDist, float sampleMaxError, DetailMesh& out) {
    const std::vector<bool> flat = FlatPolys(mesh, chf);
    const size_t nvp = static_cast<size_t>(mesh.nvp);
    struct PartsDeleter {
        void operator()(rcPolyMesh* m) const { rcFreePolyMesh(m); }
        void operator()(rcPolyMeshDetail* d) const { rcFreePolyMeshDetail(d); }
    };
    std::unique_ptr<rcPolyMeshDetail, PartsDeleter> uneven;
    if (std::find(flat.begin(), flat.end(), false) != flat.end()) {
        std::unique_ptr<rcPolyMesh, PartsDeleter> part(rcAllocPolyMesh());
        if (!part || !rcCopyPolyMesh(&ctx, mesh, *part)) return false;
        int kept = 0;
        for (int i = 0; i < mesh.npolys; ++i) {
            if (flat[static_cast<size_t>(i)]) continue;
            const auto from = static_cast<size_t>(i), to = static_cast<size_t>(kept++);
            std::copy_n(&mesh.polys[from * nvp * 2], nvp * 2, &part->polys[to * nvp * 2]);
            part->regs[to] = mesh.regs[from];
            part->areas[to] = mesh.areas[from];
            part->flags[to] = mesh.flags[from];
        }
        part->npolys = kept;
        uneven.reset(rcAllocPolyMeshDetail());
        if (!uneven ||
            !rcBuildPolyMeshDetail(&ctx, *part, chf, sampleDist, sampleMaxError, *uneven))
            return false;
    }
    size_t next = 0;  // the detail pass's sub-mesh for the next polygon that is not flat
    for (int i = 0; i < mesh.npolys; ++i) {
        const auto vertBase = static_cast<unsigned>(out.verts.size() / 3);
        const auto triBase = static_cast<unsigned>(out.tris.size() / 4);
        if (!flat[static_cast<size_t>(i)]) {
            const unsigned* m = &uneven->meshes[next++ * 4];
            out.verts.insert(out.verts.end(), &uneven->verts[m[0] * 3],
                             &uneven->verts[(m[0] + m[1]) * 3]);
            out.tris.insert(out.tris.end(), &uneven->tris[m[2] * 4],
                            &uneven->tris[(m[2] + m[3]) * 4]);
            out.meshes.insert(out.meshes.end(), {vertBase, m[1], triBase, m[3]});
            continue;
        }
        const unsigned short* corners = &mesh.polys[static_cast<size_t>(i) * nvp * 2];
        unsigned n = 0;
        for (; n < nvp && corners[n] != RC_MESH_NULL_IDX; ++n) {
            const unsigned short* v = &mesh.verts[corners[n] * 3];
            // Where the detail pass puts a polygon's corners (Detour reads the polygon's own).
            out.verts.insert(out.verts.end(),
                             {mesh.bmin[0] + v[0] * mesh.cs, mesh.bmin[1] + (v[1] + 1) * mesh.ch,
                              mesh.bmin[2] + v[2] * mesh.cs});
        }
        for (unsigned t = 2; t < n; ++t) {
            // An edge flag per side on the polygon's outline: 0-1 on the first, the far side
            // always, t-0 on the last.
            unsigned char edges = 1 << 2;
            if (t == 2) edges |= 1 << 0;
            if (t == n - 1) edges |= 1 << 4;
            out.tris.insert(out.tris.end(), {0, static_cast<unsigned char>(t - 1),
                                             static_cast<unsigned char>(t), edges});
        }
        out.meshes.insert(out.meshes.end(), {vertBase, n, triBase, n - 2});
    }
    return true;
}

}  // namespace eng
