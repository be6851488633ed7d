#include "engine/nav/nav_cache.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/hash.h"
#include "engine/core/safe_file.h"
#include "engine/nav/nav_mesh.h"

namespace eng::NavCache {
namespace {
constexpr char kMagic[4] = {'K', 'N', 'A', 'V'};
// Far above any level's mesh; a bigger length in a file is damage, not a mesh.
constexpr uint64_t kMostBytes = 64u << 20;

// What leads the tile data in a cache file.
struct FileHeader {
    // The struct is written and read as raw bytes, so field order, sizes and the machine's byte
    // order are the file format.
    char magic[4];
    uint32_t recipe;
    uint32_t detour;  // Detour's tile data version
    uint32_t size;    // bytes of tile data that follow
    uint64_t key;
    uint64_t check;  // hash of the tile data
};

using Hash = Fnv1a64;

uint64_t Check(const unsigned char* data, size_t size) { return Hash().Bytes(data, size).value; }

bool SceneName(std::string_view s) {
    // Leaving out '-' keeps the separator before the key unambiguous, and leaving out slashes and
    // dots keeps the file inside its directory.
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Whether `name` is a key's file name: 16 hex digits and ".navmesh".
bool KeyFileName(std::string_view name) {
    constexpr std::string_view kEnd = ".navmesh";
    // The length test comes first because substr(16) and begin() + 16 need at least 16 characters.
    // Only lowercase hex passes, matching what File prints.
    return name.size() == 16 + kEnd.size() && name.substr(16) == kEnd &&
           std::all_of(name.begin(), name.begin() + 16,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the files in `dir` of `scene` under keys other than `kept`'s, and those of no scene.
void RemoveOthers(const std::filesystem::path& dir, const std::filesystem::path& kept,
                  std::string_view scene) {
    std::error_code ec;
    // Names are gathered first and deleted after the loop, so the directory does not change while
    // it is being walked.
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string_view n(name);
        // For scene "cave", a name starting "cave-" and ending in a key's file name matches, while
        // "cave2-" fails because the character after the scene is not '-'.
        const bool ours = n.size() > scene.size() + 1 && n.substr(0, scene.size()) == scene &&
                          n[scene.size()] == '-' && KeyFileName(n.substr(scene.size() + 1));
        if ((ours || KeyFileName(n)) && it->path() != kept) stale.push_back(it->path());
    }
    // Errors are ignored: a file that cannot be deleted stays for a later Write of a named scene
    // to try again.
    for (const auto& p : stale) std::filesystem::remove(p, ec);
}

bool Finite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}
}  // namespace

uint64_t Key(const NavGeometry& g, const NavBuildSettings& s) {
    Hash h;
    h.Value(kRecipe);
    h.Value(DT_NAVMESH_VERSION);
    for (float f :
         {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope})
        h.Value(f);
    h.Value(g.verts.size());
    h.Bytes(g.verts.data(), g.verts.size() * sizeof(float));
    h.Value(g.tris.size());
    h.Bytes(g.tris.data(), g.tris.size() * sizeof(int));
    h.Value(g.boxes.size());
    for (const NavBox& b : g.boxes)
        for (float f : {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z}) h.Value(f);
    // Whether a doorway starts open is applied after the build, as flags: not part of the data.
    h.Value(g.doorways.size());
    for (const NavDoorway& d : g.doorways) {
        for (const glm::vec2& c : d.corners) h.Value(c.x), h.Value(c.y);
        h.Value(d.minY);
        h.Value(d.maxY);
    }
    h.Value(g.reachableFrom.size());
    for (const glm::vec3& p : g.reachableFrom) h.Value(p.x), h.Value(p.y), h.Value(p.z);
    return h.value;
}

std::filesystem::path File(const std::filesystem::path& dir, uint64_t key, std::string_view scene) {
    // The longest result is 16 digits, 8 characters of extension and the terminator, 25 bytes in
    // all. Key 0x2a prints as 000000000000002a.navmesh.
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    // An empty or unsuitable scene name falls back to the key alone, so Read and Write must be
    // given the same scene to meet at one file.
    if (!SceneName(scene)) return dir / name;
    return dir / (std::string(scene) + "-" + name);
}

std::vector<unsigned char> Read(const std::filesystem::path& dir, uint64_t key,
                                std::string_view scene) {
    // The cache lives in the data folder: a FIFO, a device or a link out of it planted under a
    // cache file's name is refused, not waited on or followed.
    std::string bytes, error;
    if (!SafeFile::ReadAll(File(dir, key, scene), bytes, error, sizeof(FileHeader) + kMostBytes,
                           dir))
        return {};
    FileHeader h{};
    if (bytes.size() < sizeof h) return {};
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.recipe != kRecipe ||
        h.detour != static_cast<uint32_t>(DT_NAVMESH_VERSION) || h.key != key || h.size == 0 ||
        h.size > kMostBytes || bytes.size() != sizeof h + h.size)
        return {};
    std::vector<unsigned char> data(bytes.begin() + sizeof h, bytes.end());
    if (Check(data.data(), data.size()) != h.check || !SoundTile(data.data(), data.size()))
        return {};
    return data;
}

bool Write(const std::filesystem::path& dir, uint64_t key, const unsigned char* data, int size,
           std::string_view scene) {
    if (size <= 0 || static_cast<uint64_t>(size) > kMostBytes) return false;
    std::string error;
    if (!SafeFile::PrepareFolder(dir).empty()) return false;
    const std::filesystem::path file = File(dir, key, scene);
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.recipe = kRecipe;
    h.detour = static_cast<uint32_t>(DT_NAVMESH_VERSION);
    h.size = static_cast<uint32_t>(size);
    h.key = key;
    h.check = Check(data, static_cast<size_t>(size));
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    // Written aside (.part, made afresh) and renamed over: a reader sees the old file or the
    // whole new one, and a link planted at either name is replaced, never written through.
    if (!SafeFile::WriteAll(file, bytes, error)) return false;
    if (SceneName(scene)) RemoveOthers(dir, file, scene);
    return true;
}

// Checks that every index and count in the tile stays inside the buffer, since Detour follows them
// without testing. The order matters: header counts first, then the total size, and only then the
// arrays those counts locate.
bool SoundTile(const unsigned char* data, size_t size) {
    if (!data || size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader hd;
    std::memcpy(&hd, data, sizeof hd);
    // Only a single tile at grid position 0, 0, layer 0 is accepted.
    if (hd.magic != DT_NAVMESH_MAGIC || hd.version != DT_NAVMESH_VERSION || hd.x != 0 ||
        hd.y != 0 || hd.layer != 0)
        return false;
    // Counts as the build makes them: no off-mesh links, one detail mesh per polygon, a
    // bounding-volume tree of at most twice the polygons.
    constexpr int kMost = 1 << 22;
    // With counts capped at 4194304, 2 * polyCount fits an int and the 64-bit size sums below
    // cannot overflow.
    const auto within = [](int n, int lo, int hi) { return n >= lo && n <= hi; };
    if (!within(hd.polyCount, 1, kMost) || !within(hd.vertCount, 3, kMost) ||
        !within(hd.maxLinkCount, 0, kMost) || hd.detailMeshCount != hd.polyCount ||
        !within(hd.detailVertCount, 0, kMost) || !within(hd.detailTriCount, 0, kMost) ||
        !within(hd.bvNodeCount, 0, 2 * hd.polyCount) || hd.offMeshConCount != 0 ||
        hd.offMeshBase != hd.polyCount)
        return false;
    // Reading three floats from walkableHeight also covers walkableRadius and walkableClimb, which
    // follow it in dtMeshHeader.
    if (!Finite(hd.bmin, 3) || !Finite(hd.bmax, 3) || !Finite(&hd.walkableHeight, 3) ||
        !std::isfinite(hd.bvQuantFactor) || !(hd.bvQuantFactor > 0))
        return false;
    for (int k = 0; k < 3; ++k)
        if (!(hd.bmin[k] <= hd.bmax[k])) return false;

    // The layout Detour reads the tile with.
    const auto align = [](uint64_t n) { return (n + 3) & ~uint64_t{3}; };
    // Each section is rounded up to a multiple of 4 bytes, so 13 would become 16.
    const uint64_t headerSize = align(sizeof(dtMeshHeader));
    const uint64_t vertsSize = align(sizeof(float) * 3 * static_cast<uint64_t>(hd.vertCount));
    const uint64_t polysSize = align(sizeof(dtPoly) * static_cast<uint64_t>(hd.polyCount));
    const uint64_t linksSize = align(sizeof(dtLink) * static_cast<uint64_t>(hd.maxLinkCount));
    const uint64_t detailMeshesSize =
        align(sizeof(dtPolyDetail) * static_cast<uint64_t>(hd.detailMeshCount));
    const uint64_t detailVertsSize =
        align(sizeof(float) * 3 * static_cast<uint64_t>(hd.detailVertCount));
    const uint64_t detailTrisSize = align(4 * static_cast<uint64_t>(hd.detailTriCount));
    const uint64_t bvSize = align(sizeof(dtBVNode) * static_cast<uint64_t>(hd.bvNodeCount));
    // An exact match means every section pointer computed below stays within the buffer.
    if (headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize +
            detailTrisSize + bvSize !=
        size)
        return false;
    const unsigned char* at = data + headerSize;
    const auto* verts = reinterpret_cast<const float*>(at);
    at += vertsSize;
    const unsigned char* polys = at;
    // The links are skipped unchecked because Detour fills that array itself when the tile is
    // added.
    at += polysSize + linksSize;
    const unsigned char* details = at;
    at += detailMeshesSize;
    const auto* detailVerts = reinterpret_cast<const float*>(at);
    at += detailVertsSize;
    const unsigned char* detailTris = at;
    at += detailTrisSize;
    const unsigned char* bv = at;

    if (!Finite(verts, static_cast<size_t>(hd.vertCount) * 3) ||
        !Finite(detailVerts, static_cast<size_t>(hd.detailVertCount) * 3))
        return false;
    for (int i = 0; i < hd.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, polys + sizeof(dtPoly) * static_cast<size_t>(i), sizeof p);
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON ||
            p.getType() != DT_POLYTYPE_GROUND)
            return false;
        for (int v = 0; v < p.vertCount; ++v) {
            if (p.verts[v] >= hd.vertCount) return false;
            const unsigned short nei = p.neis[v];
            // Neighbours are stored as index plus one, with 0 for none, so a value equal to
            // polyCount is still valid. Values with DT_EXT_LINK set mark a tile edge and are not
            // indices.
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei > hd.polyCount) return false;
        }
        dtPolyDetail d;
        std::memcpy(&d, details + sizeof(dtPolyDetail) * static_cast<size_t>(i), sizeof d);
        // The sums are done in 64 bits, as a base near the 32-bit limit could otherwise wrap round
        // and pass.
        if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(hd.detailVertCount) ||
            uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(hd.detailTriCount))
            return false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            // A detail triangle is four bytes: three vertex indices, checked here, and a flags
            // byte.
            const unsigned char* tri = detailTris + 4 * (uint64_t{d.triBase} + t);
            // Indices below p.vertCount mean the polygon's own vertices and the rest its detail
            // vertices, so 4 and 2 of them allow 0 to 5.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= p.vertCount + d.vertCount) return false;
        }
    }
    for (int i = 0; i < hd.bvNodeCount; ++i) {
        dtBVNode n;
        // At node 3 of 10 a skip of up to 7 is allowed, which lands just past the last node.
        // Widening before the negation keeps the most negative int from overflowing.
        std::memcpy(&n, bv + sizeof(dtBVNode) * static_cast<size_t>(i), sizeof n);
        // A leaf names its polygon; an inner node the count of nodes to skip past it.
        if (n.i >= 0 ? n.i >= hd.polyCount : -static_cast<int64_t>(n.i) > hd.bvNodeCount - i)
            return false;
    }
    return true;
}

}  // namespace eng::NavCache
