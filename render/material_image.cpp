/*
 * Computes surface textures from formulas, pixel by pixel: a colour map and a normal map, both
 * with the height in their alpha. Make finds the name in kRecipes, runs that recipe's painter at
 * each pixel centre, and then turns the stored heights into normals in a second pass, since a
 * slope needs its neighbours' heights. The painters layer Noise, Fbm, Cells and Plates, which hash
 * lattice points instead of drawing from a random generator, so nothing is shared between calls.
 * The bare numbers passed as seeds keep the layers apart; changing one changes that layer's
 * pattern.
 */
#include "render/material_image.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <tuple>

#include "render/lattice_hash.h"

namespace render {
namespace {

// Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
// ends possible.
float Rand(uint32_t x, uint32_t y, uint32_t seed) {
    return static_cast<float>(LatticeHash(x, y, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

// Value noise on a lattice of `period` cells per texture, wrapping so the texture tiles.
// u, v in 0..1.
float Noise(float u, float v, int period, uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // Wrapping the corner makes the right edge meet the left: with period 4, u = 0.9 gives x =
        // 3.6, between corners 3 and 4, and corner 4 reads as corner 0.
        const auto wi = static_cast<uint32_t>(((i % period) + period) % period);
        const auto wj = static_cast<uint32_t>(((j % period) + period) % period);
        return Rand(wi, wj, seed);
    };
    // Smoothed weights have no slope at the lattice points, so cell borders do not show as
    // creases: 0.25 becomes 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
    const float b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return glm::mix(a, b, sy);
}

// Adds octaves of noise, each with twice the cells and half the weight of the one before. A period
// of 4 gives 4, 8, 16 and 32 cells, whole numbers that still wrap at the tile's edge. The weights
// 0.5, 0.25, 0.125 and 0.0625 sum to 0.9375, and dividing by that sum keeps the result in 0..1. At
// least one octave is needed, or the division is 0 / 0.
float Fbm(float u, float v, int period, uint32_t seed, int octaves = 4) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(u, v, period << o, seed + static_cast<uint32_t>(o) * 17u);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Distance to the nearest of a jittered grid of points (cells per side `period`), 0..~1.
float Cells(float u, float v, int period, uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    // Larger than any distance within the 3 × 3 cells searched (at most 2.83), so the first point
    // replaces it.
    float best = 9;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The hash takes the wrapped cell but the distance the unwrapped one, so a point
            // beyond the edge matches its twin on the opposite side. In C++ -1 % 4 is -1; adding
            // the period makes it 3.
            const auto wx = static_cast<uint32_t>(((gx % period) + period) % period);
            const auto wy = static_cast<uint32_t>(((gy % period) + period) % period);
            const float px = static_cast<float>(gx) + Rand(wx, wy, seed);
            // A second seed for y; with the same one, each point would lie on its cell's diagonal.
            const float py = static_cast<float>(gy) + Rand(wx, wy, seed + 1);
            best = std::min(best, std::hypot(px - x, py - y));
        }
    return best;
}

struct Texel {
    glm::vec3 color;
    float height;  ///< 0 deep .. 1 proud
};

// A running bond of bricks, `rows` courses and `perRow` bricks per course per tile.
Texel Brick(float u, float v) {
    // An even number of courses lets the half-brick shift carry on from one tile to the next above
    // it.
    const int rows = 12, perRow = 4;
    const float y = v * rows;
    const int row = static_cast<int>(y);
    const float x = u * perRow + (row % 2 ? 0.5f : 0.0f);
    // A shifted course ends in half a brick that the next tile completes: at u = 0.95, x is 4.3
    // and the column wraps to 0, the brick that also starts the course, so both halves share a
    // shade.
    const int col = static_cast<int>(std::floor(x)) % perRow;
    const float fx = x - std::floor(x), fy = y - static_cast<float>(row);
    const float mortar = 0.06f;
    // Distance to the nearest side in joint widths, 1 or more inside the brick. The sides use half
    // the fraction because a brick is a quarter tile long but a twelfth high: 0.03 / 4 is 0.0075
    // of a tile, 0.06 / 12 is 0.005.
    const float edge = std::min(
        {fx / (mortar * 0.5f), (1 - fx) / (mortar * 0.5f), fy / mortar * 1.0f, (1 - fy) / mortar});
    const float r = Rand(static_cast<uint32_t>(col), static_cast<uint32_t>(row), 7);
    const float grit = Fbm(u, v, 32, 3);
    glm::vec3 brick = glm::mix(glm::vec3(0.42f, 0.17f, 0.11f), glm::vec3(0.58f, 0.3f, 0.2f), r);
    brick *= 0.8f + 0.4f * grit;
    const float soot = Fbm(u, v, 4, 11);
    brick *= 0.75f + 0.35f * soot;
    const glm::vec3 joint = glm::vec3(0.48f, 0.46f, 0.42f) * (0.8f + 0.3f * grit);
    const float inBrick = glm::clamp(edge, 0.0f, 1.0f);
    return {glm::mix(joint, brick, inBrick), inBrick * (0.8f + 0.2f * grit)};
}

Texel Plaster(float u, float v) {
    const float n = Fbm(u, v, 8, 21, 5);
    const float stain = Fbm(u, v, 3, 23);
    glm::vec3 c = glm::vec3(0.78f, 0.75f, 0.68f) * (0.9f + 0.15f * n);
    c *= 1.0f - 0.35f * glm::smoothstep(0.55f, 0.8f, stain);
    // Cracks follow the line where the noise passes 0.5. With its edges reversed smoothstep falls
    // instead of rising: 1 on the line, 0.5 at a distance of 0.015, 0 from 0.03 on.
    const float crack = glm::smoothstep(0.03f, 0.0f, std::abs(Fbm(u, v, 4, 25) - 0.5f));
    c *= 1.0f - 0.5f * crack;
    return {c, n * 0.6f - crack * 0.5f + 0.4f};
}

Texel Concrete(float u, float v) {
    const float n = Fbm(u, v, 16, 31, 5);
    const float big = Fbm(u, v, 4, 33);
    const float pit = glm::smoothstep(0.12f, 0.05f, Cells(u, v, 24, 35));
    glm::vec3 c = glm::vec3(0.5f, 0.5f, 0.48f) * (0.75f + 0.3f * n + 0.2f * big);
    c *= 1.0f - 0.4f * pit;
    // Form-work seams every half tile.
    const float seam = glm::smoothstep(0.006f, 0.0f, std::abs(std::fmod(v * 2.0f, 1.0f) - 0.5f));
    return {c * (1.0f - 0.3f * seam), 0.5f + 0.3f * n - 0.5f * pit - 0.3f * seam};
}

// The two nearest of a jittered grid of points (cells per side `period`) and the nearest's
// cell, for plates and the cracks between them.
struct Voronoi {
    // f2 - f1 is zero halfway between the two nearest points and grows towards a plate's middle,
    // which is how Rock finds its cracks.
    float f1 = 9, f2 = 9;
    uint32_t cell = 0;
};

Voronoi Plates(float u, float v, int period, uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    Voronoi out;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            const auto wx = static_cast<uint32_t>(((gx % period) + period) % period);
            const auto wy = static_cast<uint32_t>(((gy % period) + period) % period);
            const float d = std::hypot(static_cast<float>(gx) + Rand(wx, wy, seed) - x,
                                       static_cast<float>(gy) + Rand(wx, wy, seed + 1) - y);
            if (d < out.f1) {
                // The old nearest must move to second place before it is overwritten: distances
                // 0.6, 0.3, 0.5 in turn end as f1 = 0.3 and f2 = 0.5.
                out.f2 = out.f1;
                out.f1 = d;
                // Built from the wrapped cell, so a plate cut by the tile's edge has one id on
                // both sides. Ids stay distinct while the period is at most 131.
                out.cell = wx * 131u + wy;
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    return out;
}

// Cave rock: layered beds of stone in greys and ochres, rough and lumpy, split here and there
// by cracks, ledged where one bed meets the next, with damp streaks running down.
Texel Rock(float u, float v) {
    const float warp = Fbm(u, v, 3, 41);
    // Four beds per tile, their borders bent by up to 0.6 of a bed.
    const float s = v * 4.0f + 1.2f * (warp - 0.5f);
    const float bed = std::floor(s), within = s - bed;
    // From v = 0 to 1, s grows by exactly 4, so bed 4 must look like bed 0; -1, reached where the
    // warp pulls s below zero, becomes 3.
    const auto bedId = static_cast<uint32_t>((static_cast<int>(bed) % 4 + 4) % 4);  // tiles
    glm::vec3 c = glm::mix(glm::vec3(0.26f, 0.24f, 0.22f), glm::vec3(0.46f, 0.42f, 0.36f),
                           Rand(bedId, 0, 42));
    c = glm::mix(c, glm::vec3(0.45f, 0.34f, 0.22f),
                 0.55f * glm::smoothstep(0.55f, 0.9f, Rand(bedId, 1, 43)));
    // Shifting the lookup by up to 0.11 of a tile bends the straight plate borders. It may leave
    // 0..1, which Plates takes care of by wrapping.
    const float wu = u + 0.22f * (Fbm(u, v, 3, 44) - 0.5f);
    const float wv = v + 0.22f * (Fbm(u, v, 3, 45) - 0.5f);
    const Voronoi plate = Plates(wu, wv, 4, 46);
    const float width = 0.02f + 0.05f * Fbm(u, v, 6, 51);
    // The second factor fades cracks out where its noise is below 0.4, so plates are split in some
    // places and joined in others.
    const float crack = glm::smoothstep(width, 0.0f, plate.f2 - plate.f1) *
                        glm::smoothstep(0.4f, 0.6f, Fbm(u, v, 4, 52));
    const float plateLift = Rand(plate.cell, 3, 47);
    const float grit = Fbm(u, v, 32, 48, 3);
    // Folding the noise at its middle makes ridges: 0.5 gives 1, 0.3 gives 0.6, and 0 or 1 gives
    // 0.
    const float lumps = 1.0f - std::abs(2.0f * Fbm(u, v, 6, 49, 5) - 1.0f);  // ridged
    c *= 0.75f + 0.15f * plateLift + 0.45f * (grit - 0.5f) + 0.45f * (lumps - 0.5f);
    // Damp runs down the face in streaks.
    const float damp =
        glm::smoothstep(0.55f, 0.8f, Fbm(u, v * 0.25f, 16, 50, 3) * 0.6f + lumps * 0.4f);
    c *= 1.0f - 0.3f * damp;
    c *= 1.0f - 0.55f * crack;
    // Each bed juts out at its top and is undercut below the next.
    const float ledge = glm::smoothstep(0.0f, 0.1f, within) * (1.0f - 0.7f * within);
    const float h =
        0.15f + 0.2f * ledge + 0.08f * plateLift + 0.45f * lumps + 0.15f * grit - 0.35f * crack;
    // The sum can run from about -0.2 in a crack to just over 1, hence the clamp.
    return {c, glm::clamp(h, 0.0f, 1.0f)};
}

Texel Wood(float u, float v) {
    const int planks = 5;
    const float x = u * planks;
    const int plank = static_cast<int>(x);
    const float fx = x - static_cast<float>(plank);
    // One random number per plank both slides its pattern lengthwise, so neighbouring cuts do not
    // line up, and sets its shade. An offset of 0.3 puts the cut at v = 0.2.
    const float offset = Rand(static_cast<uint32_t>(plank), 0, 51);
    const float along = std::fmod(v + offset, 1.0f);
    const float grainNoise = Fbm(u, along, 8, 53);
    // Nine grain lines across a plank, pushed sideways by the noise; 6.2831 turns whole cycles
    // into radians.
    const float grain = 0.5f + 0.5f * std::sin((fx * 9.0f + grainNoise * 6.0f) * 6.2831f);
    glm::vec3 c = glm::mix(glm::vec3(0.3f, 0.18f, 0.09f), glm::vec3(0.5f, 0.33f, 0.18f), grain);
    c *= 0.8f + 0.35f * offset;
    const float gap = glm::smoothstep(0.03f, 0.0f, std::min(fx, 1 - fx));
    // Each plank is cut once along its length.
    const float cut = glm::smoothstep(0.006f, 0.0f, std::abs(along - 0.5f));
    const float joint = std::max(gap, cut);
    return {c * (1.0f - 0.7f * joint), 0.7f + 0.2f * grain - 0.7f * joint};
}

Texel Tiles(float u, float v) {
    const int n = 4;
    const float x = u * n, y = v * n;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float grout = 0.04f;
    // Half the grout's width in from a tile's side (0.02) the blend is 0.5; from 0.04 inwards it
    // is all tile.
    const float edge = glm::clamp(std::min({fx, 1 - fx, fy, 1 - fy}) / grout, 0.0f, 1.0f);
    // An even count per side keeps the chequer unbroken where two textures meet.
    const bool dark = (ix + iy) % 2 == 0;
    const float r = Rand(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), 61);
    glm::vec3 tile = dark ? glm::vec3(0.32f, 0.3f, 0.28f) : glm::vec3(0.62f, 0.6f, 0.55f);
    tile *= 0.9f + 0.15f * r;
    const float dirt = Fbm(u, v, 6, 63);
    tile *= 0.8f + 0.3f * dirt;
    const glm::vec3 g = glm::vec3(0.2f, 0.19f, 0.17f);
    return {glm::mix(g, tile, edge), edge * 0.9f + 0.1f * dirt};
}

Texel Metal(float u, float v) {
    const float brushed = Fbm(u * 0.05f, v, 64, 71, 3);
    const float rust = glm::smoothstep(0.6f, 0.85f, Fbm(u, v, 5, 73, 5));
    glm::vec3 c = glm::vec3(0.5f, 0.52f, 0.55f) * (0.85f + 0.2f * brushed);
    c = glm::mix(c, glm::vec3(0.4f, 0.2f, 0.08f), rust);
    // Panels with rivets in their corners.
    const float x = u * 2, y = v * 2;
    const float fx = x - std::floor(x), fy = y - std::floor(y);
    const float seam = glm::smoothstep(0.015f, 0.0f, std::min({fx, 1 - fx, fy, 1 - fy}));
    float rivet = 0;
    // Four rivets in each of the 2 × 2 panels. Taking the largest keeps the value within 0..1.
    for (float cx : {0.06f, 0.94f})
        for (float cy : {0.06f, 0.94f})
            rivet = std::max(rivet, glm::smoothstep(0.03f, 0.015f, std::hypot(fx - cx, fy - cy)));
    return {c * (1.0f - 0.5f * seam),
            0.5f + 0.1f * brushed - 0.4f * seam + 0.4f * rivet - 0.1f * rust};
}

Texel Wallpaper(float u, float v) {
    // Eight whole cycles, so the stripes join at the tile's edge.
    const float stripe = 0.5f + 0.5f * std::cos(u * 8 * 6.2831f);
    // A small repeating flower: rings about a grid of centres.
    const float fx = u * 8 - std::floor(u * 8) - 0.5f, fy = v * 8 - std::floor(v * 8) - 0.5f;
    const float r = std::hypot(fx, fy), a = std::atan2(fy, fx);
    // The outline's radius swings five times round between 0.16 and 0.28, giving five petals. Even
    // with its 0.05 of softness it stays inside the cell's half width of 0.5, so no flower is cut
    // off.
    const float petal = glm::smoothstep(0.05f, 0.0f, std::abs(r - 0.22f - 0.06f * std::cos(a * 5)));
    glm::vec3 c = glm::mix(glm::vec3(0.35f, 0.38f, 0.3f), glm::vec3(0.45f, 0.47f, 0.38f), stripe);
    c = glm::mix(c, glm::vec3(0.6f, 0.55f, 0.38f), petal * 0.8f);
    const float damp = Fbm(u, v, 3, 81);
    c *= 1.0f - 0.45f * glm::smoothstep(0.5f, 0.85f, damp);
    // The narrow step from 0.78 to 0.8 gives peeled patches a sharp, torn edge.
    const float peel = glm::smoothstep(0.78f, 0.8f, Fbm(u, v, 4, 83));
    c = glm::mix(c, glm::vec3(0.55f, 0.52f, 0.45f), peel);
    return {c, 0.5f + 0.1f * petal - 0.2f * peel};
}

// Earth with gravel of every size pressed into it, darker where it is damp.
Texel Soil(float u, float v) {
    const float n = Fbm(u, v, 8, 91, 5);
    const float grain = Fbm(u, v, 64, 92, 2);
    glm::vec3 c = glm::mix(glm::vec3(0.16f, 0.12f, 0.08f), glm::vec3(0.33f, 0.25f, 0.17f), n);
    c *= 0.85f + 0.3f * grain;
    float h = n * 0.4f + grain * 0.15f;
    // Stones: a coarse and a fine scatter, each stone its own size and shade.
    for (const auto& [period, seed, size] :
         {std::tuple{9, 93u, 0.36f}, std::tuple{24, 95u, 0.3f}}) {
        const Voronoi p = Plates(u, v, period, seed);
        // Sizes are in cells of the scatter: a coarse stone has a radius of 0.144 to 0.36 of a
        // ninth of a tile.
        const float r = size * (0.4f + 0.6f * Rand(p.cell, 5, seed + 7));
        // The comparison counts as 0 or 1, so roughly a third of the cells hold a stone and the
        // rest stay bare.
        const float stone = glm::smoothstep(r, r * 0.85f, p.f1) * (Rand(p.cell, 6, seed) < 0.35f);
        // The height of a half sphere: 1 at the middle, 0.87 halfway out, 0 at the rim. Beyond the
        // rim the inner value is negative, and max keeps it from the square root.
        const float dome = std::sqrt(std::max(0.0f, 1.0f - p.f1 * p.f1 / std::max(r * r, 1e-6f)));
        const glm::vec3 tint = glm::mix(glm::vec3(0.24f, 0.21f, 0.18f),
                                        glm::vec3(0.42f, 0.38f, 0.33f), Rand(p.cell, 8, seed));
        c = glm::mix(c, tint * (0.7f + 0.3f * dome + 0.3f * (grain - 0.5f)), stone);
        // The higher of soil and stone wins, so a stone covers the bumps under it instead of
        // adding to them.
        h = std::max(h, stone * (0.45f + 0.4f * dome));
    }
    const float damp = glm::smoothstep(0.55f, 0.75f, Fbm(u, v, 3, 97));
    c *= 1.0f - 0.35f * damp;
    return {c, glm::clamp(h, 0.0f, 1.0f)};
}

Texel Grass(float u, float v) {
    // Stretching u by four makes the blades four times narrower across than along. A whole factor
    // still meets at the tile's edge.
    const float blades = Fbm(u * 4.0f, v, 64, 101, 3);
    const float patches = Fbm(u, v, 4, 103);
    glm::vec3 c = glm::mix(glm::vec3(0.08f, 0.16f, 0.05f), glm::vec3(0.2f, 0.32f, 0.1f), blades);
    c = glm::mix(c, glm::vec3(0.25f, 0.2f, 0.12f), glm::smoothstep(0.6f, 0.8f, patches) * 0.7f);
    return {c, blades};
}

struct Recipe {
    const char* name;
    Texel (*texel)(float, float);
    float tileMetres;
    float relief;  ///< normal-map strength
    float gloss;
};

// A new material needs a painter with the Texel (float, float) signature and a row here; Make
// needs no change.
constexpr Recipe kRecipes[] = {
    {"brick", Brick, 1.0f, 4.0f, 0.05f},       {"plaster", Plaster, 2.0f, 1.5f, 0.05f},
    {"concrete", Concrete, 2.0f, 2.5f, 0.08f}, {"rock", Rock, 3.0f, 5.0f, 0.1f},
    {"wood", Wood, 1.0f, 2.5f, 0.2f},          {"tiles", Tiles, 1.0f, 3.0f, 0.5f},
    {"metal", Metal, 1.0f, 2.5f, 0.7f},        {"wallpaper", Wallpaper, 1.0f, 1.0f, 0.05f},
    {"soil", Soil, 2.0f, 3.0f, 0.0f},          {"grass", Grass, 1.5f, 2.0f, 0.05f},
};

// Clamping comes first, because a cast would wrap: -0.1 would end as 230 instead of 0. A value of
// 0.5 gives 128.
uint8_t Byte(float f) { return static_cast<uint8_t>(std::lround(glm::clamp(f, 0.0f, 1.0f) * 255)); }

}  // namespace

// An unknown name is no error: it gives a flat mid-grey with normals pointing straight out, and
// the recipe's fields keep their defaults. size must be at least 1.
MaterialImage MaterialImage::Make(const std::string& name, int size) {
    MaterialImage img;
    img.size = size;
    const Recipe* recipe = nullptr;
    for (const Recipe& r : kRecipes)
        if (name == r.name) recipe = &r;
    std::vector<float> height(static_cast<size_t>(size) * size, 0.5f);
    img.albedo.assign(height.size() * 4, 255);
    img.normal.assign(height.size() * 4, 255);
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const size_t i = static_cast<size_t>(y) * size + x;
            Texel t{glm::vec3(0.5f), 0.5f};
            // Sampling at pixel centres keeps u and v strictly between 0 and 1, so a painter that
            // truncates u * 4 gets 0 to 3 and no stray fifth column.
            if (recipe)
                t = recipe->texel((static_cast<float>(x) + 0.5f) * inv,
                                  (static_cast<float>(y) + 0.5f) * inv);
            // The unrounded height is kept for the second pass; slopes taken from the 8-bit alpha
            // would show steps.
            height[i] = t.height;
            img.albedo[i * 4 + 0] = Byte(t.color.x);
            img.albedo[i * 4 + 1] = Byte(t.color.y);
            img.albedo[i * 4 + 2] = Byte(t.color.z);
            img.albedo[i * 4 + 3] = Byte(t.height);
        }
    // The relief as a normal map: slopes of the height, wrapping at the edges like the texture.
    const float strength = recipe ? recipe->relief : 0.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            auto h = [&](int i, int j) {
                // Adding size once covers the neighbours at -1 and at size, the farthest asked for
                // here.
                return height[static_cast<size_t>((j + size) % size) * size + (i + size) % size];
            };
            const float dx = (h(x + 1, y) - h(x - 1, y)) * strength;
            const float dy = (h(x, y + 1) - h(x, y - 1)) * strength;
            // For brick (strength 4) with 0.4 on the left and 0.6 on the right, dx is 0.8 and the
            // normal (-0.62, 0, 0.78), stored as 48, 128, 227.
            const glm::vec3 n = glm::normalize(glm::vec3(-dx, -dy, 1.0f));
            const size_t i = static_cast<size_t>(y) * size + x;
            img.normal[i * 4 + 0] = Byte(n.x * 0.5f + 0.5f);
            img.normal[i * 4 + 1] = Byte(n.y * 0.5f + 0.5f);
            img.normal[i * 4 + 2] = Byte(n.z * 0.5f + 0.5f);
            img.normal[i * 4 + 3] = Byte(height[i]);
        }
    if (recipe) {
        img.tileMetres = recipe->tileMetres;
        // The normal map's slope is `strength` times the height's step across two texels.
        img.reliefMetres = 2.0f * strength * img.tileMetres / static_cast<float>(size);
        img.gloss = recipe->gloss;
    }
    return img;
}

}  // namespace render
