#pragma once
// The detail mesh step of a navigation mesh build, apart from the rest of it.
#include <Recast.h>

#include <vector>

namespace eng {

// Recast's detail mesh in Detour's layout: per polygon its first vertex, vertex count, first
// triangle and triangle count; vertices (each polygon's own corners first); triangles of three
// indices and a byte of edge flags.
struct DetailMesh {
    std::vector<unsigned> meshes;
    std::vector<float> verts;
    std::vector<unsigned char> tris;
};

// The detail mesh of `mesh`: the detail pass runs on the polygons that are not flat only (on
// a level of flat corridors it was a sixth of the build), the flat ones are fanned from their
// first corner as Detour does for a mesh without one.
bool BuildDetail(rcContext& ctx, const rcPolyMesh& mesh, const rcCompactHeightfield& chf,
                 float sampleDist, float sampleMaxError, DetailMesh& out);

}  // namespace eng
