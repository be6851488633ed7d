#include "render/furniture.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <utility>
#include <vector>

#include "render/lattice_hash.h"

namespace render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

glm::mat4 T(float x, float y, float z) { return glm::translate(glm::mat4(1), {x, y, z}); }
glm::mat4 R(const glm::mat4& m, float degrees, glm::vec3 axis) {
    return glm::rotate(m, glm::radians(degrees), axis);
}
glm::mat4 S(const glm::mat4& m, float x, float y, float z) { return glm::scale(m, {x, y, z}); }

// A fixed paint that the visual's colour leaves alone, and the visual's colour made darker
// (k < 1) or lighter.
glm::vec4 Fixed(float r, float g, float b) { return {r, g, b, 0.0f}; }
glm::vec4 Tint(float k) { return {k, k, k, 1.0f}; }

const glm::vec4 kBrass = Fixed(0.7f, 0.54f, 0.24f), kSteel = Fixed(0.55f, 0.56f, 0.58f),
                kChrome = Fixed(0.72f, 0.74f, 0.76f), kDarkWood = Fixed(0.22f, 0.13f, 0.07f),
                kRubber = Fixed(0.06f, 0.06f, 0.06f), kLinen = Fixed(0.72f, 0.7f, 0.64f),
                kPaper = Fixed(0.76f, 0.73f, 0.64f), kBlood = Fixed(0.26f, 0.07f, 0.05f),
                kSling = Fixed(0.1f, 0.1f, 0.11f);

// A tube of radius `r` from `a` to `b`, open at its ends: the ends sit in joints or are too
// thin to be looked into, and a closed one costs three times the triangles.
void Rod(MeshData& m, glm::vec3 a, glm::vec3 b, float r, glm::vec4 paint, int segments = 6) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    const glm::vec3 y = d / len;
    const glm::vec3 side = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(side, y)), z = glm::cross(x, y);
    glm::mat4 at(1.0f);
    at[0] = glm::vec4(x, 0);
    at[1] = glm::vec4(y, 0);
    at[2] = glm::vec4(z, 0);
    at[3] = glm::vec4(a, 1);
    m.Lathe(at, {{r, 0}, {r, len}}, segments, paint);
}

// A soft, flattened roll lying along X (a pillow, a shrouded limb): `length` long, `depth`
// along Z and `thick` high, centred on `c`.
void Roll(MeshData& m, glm::vec3 c, float length, float depth, float thick, glm::vec4 paint) {
    const glm::mat4 at = S(R(T(c.x, c.y, c.z), -90, {0, 0, 1}), thick * 0.5f, length, depth * 0.5f);
    m.Lathe(at,
            {{0, -0.5f},
             {0.6f, -0.47f},
             {0.9f, -0.36f},
             {1.0f, 0},
             {0.9f, 0.36f},
             {0.6f, 0.47f},
             {0, 0.5f}},
            6, paint);
}

// A panel in the XY plane, `depth` thick along Z, from `x0` to `x1` wide and `y0` up to
// `y1` at its sides, its top arched `rise` higher in the middle.
void ArchedPanel(MeshData& m, const glm::mat4& at, float x0, float x1, float y0, float y1,
                 float rise, float depth, glm::vec4 paint) {
    std::vector<glm::vec2> outline{{x0, y0}, {x1, y0}};
    const int steps = 10;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        outline.push_back({x1 + (x0 - x1) * t, y1 + rise * std::sin(kPi * t)});
    }
    m.Extrude(at, outline, depth, paint);
}

void Bed(MeshData& m) {
    // A wooden double bed: turned posts, arched head- and footboards, the blanket turned down
    // under two pillows. Its head is at -Z; the mattress is 0.7 m high.
    const glm::vec4 wood = kDarkWood;
    for (float x : {-0.85f, 0.85f}) {
        for (float z : {-1.6f, 1.6f}) {
            const float h = z < 0 ? 1.5f : 0.9f;
            m.Box(T(x, h * 0.5f, z), {0.1f, h, 0.1f}, wood);
            m.Lathe(T(x, h, z),
                    {{0.05f, 0}, {0.06f, 0.03f}, {0.035f, 0.06f}, {0.045f, 0.085f}, {0, 0.1f}}, 6,
                    wood);
        }
        m.Box(T(x, 0.38f, 0), {0.06f, 0.16f, 3.1f}, wood);
    }
    ArchedPanel(m, T(0, 0, -1.6f), -0.8f, 0.8f, 0.45f, 1.3f, 0.15f, 0.05f, wood);
    m.Box(T(0, 0.92f, -1.57f), {1.2f, 0.5f, 0.015f}, Fixed(0.17f, 0.1f, 0.05f));
    ArchedPanel(m, T(0, 0, 1.6f), -0.8f, 0.8f, 0.3f, 0.72f, 0.08f, 0.05f, wood);
    m.Box(T(0, 0.56f, 0), {1.64f, 0.2f, 3.1f}, kLinen);
    m.Box(T(0, 0.56f, 0.35f), {1.72f, 0.24f, 2.4f});
    m.Box(T(0, 0.685f, -0.78f), {1.73f, 0.03f, 0.2f}, kLinen);
    for (float x : {-0.42f, 0.42f}) Roll(m, {x, 0.73f, -1.3f}, 0.72f, 0.45f, 0.16f, kLinen);
}

void HospitalBed(MeshData& m) {
    // A steel ward bed on castors: tube head- and footboards with panels, a guard rail on one
    // side, the chart on the foot, a thin mattress with a stain the sheet never lost. The
    // visual's colour is the sheet's; the head is at -Z and the mattress 0.7 m high.
    const glm::vec4 frame = kSteel, panel = Fixed(0.6f, 0.63f, 0.62f);
    const float r = 0.022f;
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.93f, 0.93f}) {
            Rod(m, {x, 0.09f, z}, {x, 0.47f, z}, r, frame);
            m.Box(T(x, 0.045f, z), {0.03f, 0.09f, 0.09f}, kRubber);
            m.Box(T(x, 0.1f, z), {0.05f, 0.02f, 0.05f}, frame);
        }
    for (float x : {-0.45f, 0.45f}) m.Box(T(x, 0.47f, 0), {0.04f, 0.06f, 1.9f}, frame);
    for (float z : {-0.93f, 0.93f}) m.Box(T(0, 0.47f, z), {0.9f, 0.05f, 0.04f}, frame);
    m.Box(T(0, 0.5f, 0), {0.86f, 0.02f, 1.84f}, Fixed(0.3f, 0.31f, 0.32f));
    m.Box(T(0, 0.6f, 0), {0.86f, 0.18f, 1.86f});
    m.Box(T(0, 0.6f, 0.42f), {0.9f, 0.2f, 1.1f}, Tint(0.7f));
    m.Box(T(0, 0.705f, -0.15f), {0.91f, 0.012f, 0.1f});
    m.Box(T(0.12f, 0.692f, -0.4f), {0.26f, 0.004f, 0.2f}, kBlood);
    Roll(m, {0, 0.74f, -0.72f}, 0.62f, 0.38f, 0.14f, Tint(1.05f));
    // The headboard's panel stays low and its bars open, so what lies behind the bed shows.
    for (float z : {-0.98f, 0.98f}) {
        const float top = z < 0 ? 1.078f : 0.878f;
        for (float x : {-0.47f, 0.47f}) Rod(m, {x, 0.09f, z}, {x, top, z}, r, frame);
        Rod(m, {-0.47f, top, z}, {0.47f, top, z}, r, frame);
        Rod(m, {-0.47f, 0.6f, z}, {0.47f, 0.6f, z}, r, frame);
        m.Box(T(0, 0.7f, z), {0.9f, 0.18f, 0.015f}, panel);
        if (z < 0)
            for (float x : {-0.16f, 0.16f}) Rod(m, {x, 0.79f, z}, {x, top, z}, 0.012f, frame);
    }
    m.Box(T(0.2f, 0.72f, 0.995f), {0.22f, 0.3f, 0.01f}, Fixed(0.2f, 0.15f, 0.09f));
    m.Box(T(0.2f, 0.7f, 1.0f), {0.19f, 0.24f, 0.004f}, kPaper);
    for (float y : {0.66f, 0.8f}) Rod(m, {0.49f, y, -0.7f}, {0.49f, y, 0.2f}, r, frame);
    for (float z : {-0.62f, 0.12f}) Rod(m, {0.49f, 0.5f, z}, {0.49f, 0.82f, z}, r, frame);
}

void Cabinet(MeshData& m) {
    // A tall two-door wardrobe: a plinth on feet, a cornice, each door with two raised panels
    // and a brass handle by the middle, a key plate on the right.
    for (float x : {-0.44f, 0.44f})
        for (float z : {-0.24f, 0.24f}) m.Box(T(x, 0.04f, z), {0.06f, 0.08f, 0.06f}, kDarkWood);
    m.Box(T(0, 0.12f, 0), {0.98f, 0.1f, 0.58f}, Tint(0.7f));
    m.Box(T(0, 1.06f, -0.01f), {0.96f, 1.8f, 0.56f}, Tint(0.85f));
    m.Box(T(0, 2.02f, 0), {1.0f, 0.08f, 0.6f}, Tint(0.75f));
    for (float x : {-0.235f, 0.235f}) {
        m.Box(T(x, 1.06f, 0.28f), {0.455f, 1.72f, 0.02f});
        for (float y : {0.62f, 1.46f}) m.Box(T(x, y, 0.293f), {0.33f, 0.7f, 0.008f}, Tint(0.8f));
        m.Box(T(x > 0 ? 0.035f : -0.035f, 1.06f, 0.3f), {0.015f, 0.16f, 0.02f}, kBrass);
    }
    m.Box(T(0.06f, 0.95f, 0.292f), {0.025f, 0.05f, 0.006f}, kBrass);
}

void Cupboard(MeshData& m) {
    // A cupboard's open carcass behind its own swinging door: back, sides, a plinth and two
    // shelves, so what it keeps shows once the door opens.
    m.Box(T(0, 1.0f, -0.43f), {1.4f, 2.0f, 0.04f}, Tint(0.6f));
    for (float x : {-0.68f, 0.68f}) m.Box(T(x, 1.0f, 0), {0.04f, 2.0f, 0.9f});
    m.Box(T(0, 1.98f, 0), {1.4f, 0.04f, 0.9f});
    m.Box(T(0, 0.06f, 0), {1.32f, 0.12f, 0.86f}, Tint(0.75f));
    for (float y : {0.82f, 1.45f}) m.Box(T(0, y, 0), {1.32f, 0.03f, 0.84f}, Tint(0.9f));
}

void Nightstand(MeshData& m) {
    // A bedside chest of two drawers with knobs, on short legs under a top that overhangs.
    for (float x : {-0.24f, 0.24f})
        for (float z : {-0.2f, 0.2f}) m.Box(T(x, 0.05f, z), {0.05f, 0.1f, 0.05f}, kDarkWood);
    m.Box(T(0, 0.33f, 0), {0.52f, 0.46f, 0.46f}, Tint(0.8f));
    m.Box(T(0, 0.58f, 0), {0.55f, 0.04f, 0.5f}, Tint(0.9f));
    for (float y : {0.215f, 0.435f}) {
        m.Box(T(0, y, 0.235f), {0.46f, 0.19f, 0.02f});
        m.Box(T(0, y, 0.255f), {0.04f, 0.03f, 0.02f}, kBrass);
    }
}

void Bookcase(MeshData& m) {
    // An open bookcase of two bays and four shelves, the books thinned out: rows with gaps,
    // one leaning, a stack lying flat, some shelves nearly bare.
    for (float x : {-1.18f, 1.18f}) m.Box(T(x, 1.1f, 0), {0.04f, 2.2f, 0.6f});
    m.Box(T(0, 2.18f, 0), {2.4f, 0.04f, 0.6f});
    m.Box(T(0, 0.05f, 0), {2.32f, 0.1f, 0.58f}, Tint(0.7f));
    m.Box(T(0, 1.1f, -0.29f), {2.32f, 2.12f, 0.02f}, Tint(0.5f));
    m.Box(T(0, 1.1f, 0), {0.03f, 2.1f, 0.56f});
    const float shelves[4] = {0.1f, 0.62f, 1.14f, 1.66f};
    for (float y : shelves) m.Box(T(0, y, 0), {2.32f, 0.03f, 0.56f});
    const glm::vec4 spines[5] = {Fixed(0.3f, 0.08f, 0.06f), Fixed(0.12f, 0.18f, 0.1f),
                                 Fixed(0.32f, 0.22f, 0.12f), Fixed(0.1f, 0.1f, 0.16f),
                                 Fixed(0.45f, 0.38f, 0.26f)};
    int n = 0;
    for (int s = 0; s < 4; ++s)
        for (int bay = 0; bay < 2; ++bay) {
            const float base = shelves[s] + 0.015f;
            float x = bay ? 0.04f : -1.14f;
            const float end = x + 1.08f;
            const int books = 2 + static_cast<int>(LatticeUnit(s * 2 + bay, 3) * 5.0f);
            for (int b = 0; b < books && x < end - 0.1f; ++b, ++n) {
                const float w = 0.04f + 0.05f * LatticeUnit(n, 7);
                const float h = 0.24f + 0.16f * LatticeUnit(n, 11);
                const float d = 0.2f + 0.08f * LatticeUnit(n, 13);
                const glm::vec4 paint = spines[static_cast<int>(LatticeUnit(n, 17) * 4.99f)];
                if (b == books - 1 && s % 2 == 1) {
                    // The last one has fallen against its neighbour.
                    m.Box(R(T(x + h * 0.3f, base, 0.02f), -30, {0, 0, 1}) * T(0, h * 0.5f, 0),
                          {w, h, d}, paint);
                    x += h * 0.6f;
                } else {
                    m.Box(T(x + w * 0.5f, base + h * 0.5f, 0.02f), {w, h, d}, paint);
                    x += w + (LatticeUnit(n, 19) < 0.25f ? 0.12f : 0.004f);
                }
            }
            if ((s + bay) % 3 == 0)
                for (int k = 0; k < 3; ++k, ++n)
                    m.Box(T(end - 0.2f, base + 0.025f + 0.05f * static_cast<float>(k), 0.02f),
                          {0.3f - 0.03f * static_cast<float>(k), 0.05f, 0.22f},
                          spines[(n + k) % 5]);
        }
}

void Shelves(MeshData& m) {
    // A steel storage rack, open on both sides and long along Z: boxes, bottles and folded
    // linen left on its shelves.
    for (float x : {-0.48f, 0.48f})
        for (float z : {-0.88f, 0.88f}) m.Box(T(x, 1.0f, z), {0.04f, 2.0f, 0.04f});
    const float levels[5] = {0.12f, 0.6f, 1.08f, 1.56f, 1.985f};
    for (float y : levels) m.Box(T(0, y, 0), {1.0f, 0.03f, 1.8f}, Tint(0.85f));
    const glm::vec4 card = Fixed(0.42f, 0.32f, 0.2f), glass = Fixed(0.22f, 0.3f, 0.26f),
                    brown = Fixed(0.25f, 0.14f, 0.06f);
    for (int s = 0; s < 4; ++s) {
        const float y = levels[s] + 0.015f;
        const float z0 = -0.8f + 0.3f * LatticeUnit(s, 5);
        const float bw = 0.35f + 0.15f * LatticeUnit(s, 7), bh = 0.2f + 0.12f * LatticeUnit(s, 9);
        m.Box(T(0.05f, y + bh * 0.5f, z0 + bw * 0.5f), {0.5f, bh, bw}, card);
        if (s != 2) m.Box(T(-0.1f, y + 0.2f, 0.55f), {0.55f, 0.4f, 0.4f}, card);
        if (s == 1)
            for (int k = 0; k < 3; ++k)
                m.Box(T(0.05f, y + 0.03f + 0.06f * static_cast<float>(k), 0.05f),
                      {0.42f, 0.06f, 0.32f}, kLinen);
        if (s % 2 == 0)
            for (int k = 0; k < 2; ++k)
                m.Lathe(T(0.28f, y, -0.05f + 0.14f * static_cast<float>(k)),
                        {{0.05f, 0}, {0.05f, 0.16f}, {0.02f, 0.21f}, {0.018f, 0.25f}, {0, 0.25f}},
                        6, k ? brown : glass);
    }
}

void Morgue(MeshData& m) {
    // A steel wall of cold chambers, three by three, each door with its lever and a name card;
    // one door stands a hand's width open.
    m.Box(T(0, 1.1f, 0), {1.8f, 2.2f, 0.76f}, Tint(0.7f));
    m.Box(T(0, 0.07f, 0.385f), {1.8f, 0.14f, 0.01f}, Fixed(0.1f, 0.1f, 0.1f));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float cx = -0.6f + 0.6f * static_cast<float>(col);
            const float cy = 0.49f + 0.667f * static_cast<float>(row);
            // The ajar one turns on its hinge, its left edge.
            const glm::mat4 at = row == 0 && col == 1
                                     ? R(T(cx - 0.27f, cy, 0.395f), -14, {0, 1, 0}) * T(0.27f, 0, 0)
                                     : T(cx, cy, 0.395f);
            m.Box(at, {0.54f, 0.6f, 0.03f});
            m.Box(at * T(0.19f, 0, 0.03f), {0.04f, 0.14f, 0.03f}, kChrome);
            if ((row * 3 + col) % 4 != 2)
                m.Box(at * T(-0.06f, 0.19f, 0.017f), {0.14f, 0.07f, 0.004f}, kPaper);
        }
}

void Wheelchair(MeshData& m) {
    // An old folding wheelchair: two big wheels, castors in front, a black sling seat and back,
    // armrests, footplates and push handles behind (-Z).
    std::vector<glm::vec2> ring;
    for (int i = 0; i <= 4; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 4 + kPi / 4;
        ring.push_back({0.29f + 0.02f * std::cos(a), 0.02f * std::sin(a)});
    }
    for (float x : {-0.31f, 0.31f}) {
        const glm::mat4 hub = R(T(x, 0.31f, -0.1f), 90, {0, 0, 1});
        m.Lathe(hub, ring, 14, kRubber);
        for (float a : {0.0f, 60.0f, 120.0f})
            m.Box(R(T(x, 0.31f, -0.1f), a, {1, 0, 0}), {0.008f, 0.56f, 0.01f}, kChrome);
        m.Box(T(x, 0.31f, -0.1f), {0.05f, 0.06f, 0.06f}, kChrome);
    }
    for (float x : {-0.24f, 0.24f}) {
        m.Box(T(x, 0.06f, 0.3f), {0.03f, 0.12f, 0.12f}, kRubber);
        Rod(m, {x, 0.5f, -0.2f}, {x, 0.5f, 0.28f}, 0.014f, Tint(1.0f));
        Rod(m, {x, 0.3f, -0.2f}, {x, 0.95f, -0.24f}, 0.014f, Tint(1.0f));
        Rod(m, {x, 0.93f, -0.24f}, {x, 0.93f, -0.36f}, 0.016f, kRubber);
        Rod(m, {x, 0.5f, 0.28f}, {x, 0.12f, 0.32f}, 0.014f, Tint(1.0f));
        Rod(m, {x, 0.5f, 0.18f}, {x, 0.7f, 0.18f}, 0.012f, Tint(1.0f));
        m.Box(T(x * 1.1f, 0.71f, 0.0f), {0.05f, 0.03f, 0.36f}, kSling);
        m.Box(T(x * 0.5f, 0.11f, 0.4f), {0.18f, 0.015f, 0.12f}, Tint(0.6f));
    }
    m.Box(T(0, 0.5f, 0.04f), {0.48f, 0.03f, 0.44f}, kSling);
    m.Box(R(T(0, 0.74f, -0.21f), -6, {1, 0, 0}), {0.48f, 0.42f, 0.02f}, kSling);
}

void Desk(MeshData& m) {
    // A reception counter, long along X: a dark plinth, a panelled front (+Z) under a raised
    // ledge, a work top behind with papers and a telephone left on it.
    m.Box(T(0, 0.05f, -0.02f), {1.9f, 0.1f, 0.6f}, Tint(0.35f));
    m.Box(T(0, 0.5f, 0), {2.0f, 0.8f, 0.66f}, Tint(0.85f));
    for (float x : {-0.72f, -0.24f, 0.24f, 0.72f})
        m.Box(T(x, 0.5f, 0.335f), {0.42f, 0.64f, 0.012f});
    m.Box(T(0, 0.92f, -0.02f), {2.0f, 0.04f, 0.66f}, Tint(0.6f));
    m.Box(T(0, 0.99f, 0.29f), {2.0f, 0.14f, 0.1f}, Tint(0.85f));
    m.Box(T(0, 1.08f, 0.27f), {2.04f, 0.04f, 0.16f}, Tint(0.6f));
    m.Box(R(T(-0.5f, 0.944f, -0.1f), 12, {0, 1, 0}), {0.3f, 0.006f, 0.22f}, kPaper);
    m.Box(R(T(-0.42f, 0.95f, -0.16f), -20, {0, 1, 0}), {0.3f, 0.006f, 0.22f}, kPaper);
    m.Box(T(0.55f, 0.965f, -0.1f), {0.2f, 0.05f, 0.16f}, kRubber);
    m.Box(T(0.55f, 1.0f, -0.1f), {0.22f, 0.03f, 0.05f}, kRubber);
}

void Counter(MeshData& m) {
    // A kitchen run of eight cupboard doors under a stone top with a sunk sink and its tap.
    m.Box(T(0, 0.05f, -0.05f), {6.0f, 0.1f, 0.66f}, Fixed(0.08f, 0.07f, 0.06f));
    m.Box(T(0, 0.47f, -0.03f), {6.0f, 0.74f, 0.74f}, Tint(0.75f));
    m.Box(T(0, 0.87f, 0), {6.0f, 0.06f, 0.8f}, Fixed(0.34f, 0.32f, 0.29f));
    for (int i = 0; i < 8; ++i) {
        const float x = -2.625f + 0.75f * static_cast<float>(i);
        m.Box(T(x, 0.46f, 0.345f), {0.72f, 0.68f, 0.02f});
        m.Box(T(x + (i % 2 ? -0.3f : 0.3f), 0.7f, 0.365f), {0.015f, 0.12f, 0.02f}, kSteel);
    }
    m.Box(T(1.2f, 0.896f, 0), {0.8f, 0.012f, 0.5f}, Fixed(0.1f, 0.1f, 0.11f));
    Rod(m, {1.2f, 0.9f, -0.32f}, {1.2f, 1.1f, -0.32f}, 0.015f, kChrome);
    Rod(m, {1.2f, 1.1f, -0.32f}, {1.2f, 1.08f, -0.14f}, 0.012f, kChrome);
}

void Sofa(MeshData& m) {
    // A long three-seat sofa, worn: the cushions sag and one has slid forward.
    for (float x : {-1.9f, 1.9f})
        for (float z : {-0.5f, 0.5f}) m.Box(T(x, 0.04f, z), {0.08f, 0.08f, 0.08f}, kDarkWood);
    m.Box(T(0, 0.26f, 0), {3.6f, 0.36f, 1.1f}, Tint(0.8f));
    for (float x : {-1.85f, 1.85f}) {
        m.Box(T(x, 0.42f, 0), {0.3f, 0.68f, 1.2f}, Tint(0.9f));
        m.Box(T(x, 0.79f, 0.01f), {0.34f, 0.08f, 1.23f});
    }
    m.Box(T(0, 0.75f, -0.47f), {3.4f, 0.9f, 0.3f}, Tint(0.85f));
    for (int i = 0; i < 3; ++i) {
        const float x = -1.14f + 1.14f * static_cast<float>(i);
        m.Box(R(T(x, 0.52f, i == 2 ? 0.14f : 0.06f), i == 2 ? 4.0f : 0.0f, {1, 0, 0}),
              {1.1f, 0.16f, 0.95f});
        m.Box(R(T(x, 0.82f, -0.26f), -10.0f - 4.0f * static_cast<float>(i), {1, 0, 0}),
              {1.08f, 0.5f, 0.18f}, Tint(1.05f));
    }
}

void Bench(MeshData& m) {
    // A waiting-room bench, long along Z: three seat slats on two steel frames.
    for (float x : {-0.26f, 0.0f, 0.26f}) m.Box(T(x, 0.47f, 0), {0.24f, 0.05f, 3.0f});
    for (float z : {-1.2f, 1.2f}) {
        for (float x : {-0.36f, 0.36f}) m.Box(T(x, 0.22f, z), {0.05f, 0.44f, 0.05f}, kSteel);
        m.Box(T(0, 0.43f, z), {0.8f, 0.04f, 0.06f}, kSteel);
        m.Box(T(0, 0.02f, z), {0.8f, 0.04f, 0.07f}, kSteel);
    }
    m.Box(T(0, 0.12f, 0), {0.04f, 0.04f, 2.4f}, kSteel);
}

void Fireplace(MeshData& m) {
    // A stone fireplace, long along X, its front +Z: a black firebox with old ash in it, a
    // mantel shelf above and a hearth slab before it.
    const glm::vec4 soot = Fixed(0.03f, 0.03f, 0.03f), ash = Fixed(0.22f, 0.21f, 0.2f);
    m.Box(T(0, 0.8f, -0.05f), {1.5f, 1.6f, 0.7f}, Tint(0.9f));
    m.Box(T(0, 0.5f, 0.296f), {0.8f, 0.7f, 0.02f}, soot);
    m.Box(T(0, 0.88f, 0.3f), {0.96f, 0.1f, 0.04f}, Tint(0.75f));
    for (float x : {-0.45f, 0.45f}) m.Box(T(x, 0.5f, 0.31f), {0.1f, 0.8f, 0.04f}, Tint(0.75f));
    m.Box(T(0, 1.24f, 0.05f), {1.6f, 0.08f, 0.7f}, Tint(0.7f));
    m.Box(T(0, 0.03f, 0.35f), {1.4f, 0.06f, 0.1f}, Tint(0.65f));
    m.Box(T(0, 0.2f, 0.25f), {0.6f, 0.06f, 0.04f}, ash);
    for (float x : {-0.5f, 0.45f})
        m.Lathe(T(x, 1.28f, 0.1f), {{0.04f, 0}, {0.035f, 0.2f}, {0, 0.2f}}, 6,
                Fixed(0.5f, 0.45f, 0.36f));
}

void Bathtub(MeshData& m) {
    // A bathtub long along X on four feet: a rolled rim round murky standing water.
    const glm::vec4 water = Fixed(0.12f, 0.1f, 0.06f);
    for (float x : {-1.1f, 1.1f})
        for (float z : {-0.45f, 0.45f}) m.Box(T(x, 0.05f, z), {0.1f, 0.1f, 0.1f}, kBrass);
    m.Box(T(0, 0.3f, 0), {2.5f, 0.4f, 1.1f}, Tint(0.9f));
    for (float z : {-0.56f, 0.56f}) m.Box(T(0, 0.55f, z), {2.6f, 0.1f, 0.08f});
    for (float x : {-1.26f, 1.26f}) m.Box(T(x, 0.55f, 0), {0.08f, 0.1f, 1.2f});
    m.Box(T(0, 0.55f, 0), {2.44f, 0.01f, 1.04f}, water);
    Rod(m, {1.15f, 0.6f, 0}, {1.15f, 0.75f, 0}, 0.015f, kChrome);
    Rod(m, {1.15f, 0.75f, 0}, {1.05f, 0.73f, 0}, 0.012f, kChrome);
}

void Crate(MeshData& m) {
    // A wooden crate of boards on a frame, one board of its lid gone.
    m.Box(T(0, 0.3f, 0), {0.94f, 0.58f, 0.94f}, Tint(0.55f));
    for (float z : {-0.485f, 0.485f})
        for (float y : {0.1f, 0.3f, 0.5f}) m.Box(T(0, y, z), {1.0f, 0.17f, 0.03f});
    for (float x : {-0.485f, 0.485f})
        for (float y : {0.1f, 0.3f, 0.5f}) m.Box(T(x, y, 0), {0.03f, 0.17f, 0.94f});
    for (float z : {-0.36f, 0.0f}) m.Box(T(0, 0.59f, z), {0.96f, 0.02f, 0.3f}, Tint(0.9f));
    for (float x : {-0.47f, 0.47f})
        for (float z : {-0.47f, 0.47f}) m.Box(T(x, 0.3f, z), {0.07f, 0.6f, 0.07f}, Tint(0.8f));
}

void CoatRack(MeshData& m) {
    // A hall stand: a turned pole on crossed feet, hooks at the top and a long dark coat left
    // hanging on one of them.
    Rod(m, {0, 0.02f, 0}, {0, 1.75f, 0}, 0.025f, Tint(1.0f));
    for (float a : {0.0f, 90.0f}) m.Box(R(T(0, 0.02f, 0), a, {0, 1, 0}), {0.56f, 0.04f, 0.05f});
    m.Lathe(T(0, 1.75f, 0), {{0.035f, 0}, {0.04f, 0.03f}, {0, 0.06f}}, 6, Tint(1.0f));
    for (float a : {0.0f, 120.0f, 240.0f})
        m.Box(R(T(0, 1.65f, 0), a, {0, 1, 0}) * R(T(0.1f, 0, 0), 30, {0, 0, 1}),
              {0.16f, 0.025f, 0.025f}, kBrass);
    const glm::vec4 coat = Fixed(0.06f, 0.055f, 0.05f);
    Roll(m, {0.1f, 1.45f, 0}, 0.16f, 0.22f, 0.16f, coat);
    m.Lathe(T(0.13f, 0.45f, 0),
            {{0, 0}, {0.17f, 0}, {0.15f, 0.5f}, {0.12f, 0.95f}, {0.08f, 1.1f}, {0, 1.12f}}, 6,
            coat);
}

void Pantry(MeshData& m) {
    // A long pantry shelf, its front +Z: four planks on uprights before a back of boards, with
    // tins and a few jars of something gone dark.
    m.Box(T(0, 1.0f, -0.28f), {6.0f, 2.0f, 0.04f}, Tint(0.6f));
    for (float x : {-2.97f, -1.0f, 1.0f, 2.97f}) m.Box(T(x, 1.0f, 0), {0.06f, 2.0f, 0.6f});
    const float planks[4] = {0.1f, 0.62f, 1.14f, 1.66f};
    for (float y : planks) m.Box(T(0, y, 0.01f), {5.9f, 0.03f, 0.58f}, Tint(0.9f));
    m.Box(T(0, 1.98f, 0), {6.0f, 0.04f, 0.6f});
    const glm::vec4 tin = Fixed(0.45f, 0.44f, 0.4f), label = Fixed(0.4f, 0.12f, 0.08f),
                    murk = Fixed(0.16f, 0.13f, 0.06f);
    int n = 0;
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 4; ++k, ++n) {
            const float x = -2.6f + 1.5f * static_cast<float>(k) + 0.6f * LatticeUnit(n, 29);
            const float y = planks[s] + 0.015f;
            if (LatticeUnit(n, 31) < 0.2f) continue;
            if ((n + s) % 3 == 0) {
                m.Lathe(T(x, y, 0.05f),
                        {{0.07f, 0}, {0.08f, 0.04f}, {0.08f, 0.2f}, {0.05f, 0.24f}, {0, 0.25f}}, 6,
                        murk);
            } else {
                m.Box(T(x, y + 0.06f, 0.05f), {0.1f, 0.12f, 0.1f}, n % 2 ? tin : label);
                m.Box(T(x + 0.13f, y + 0.06f, 0.02f), {0.1f, 0.12f, 0.1f}, tin);
            }
        }
}

void Curtain(MeshData& m) {
    // A ward's pleated curtain hanging from its rail, long along Z, its hem uneven.
    const int folds = 12;
    const float len = 2.5f, w = len / folds;
    Rod(m, {0, 2.2f, -len * 0.5f}, {0, 2.2f, len * 0.5f}, 0.015f, kSteel);
    for (int i = 0; i < folds; ++i) {
        const float z = -len * 0.5f + w * (static_cast<float>(i) + 0.5f);
        const float drop = 2.1f - 0.06f * LatticeUnit(i, 23);
        m.Box(R(T(0, 2.18f - drop * 0.5f, z), i % 2 ? 35.0f : -35.0f, {0, 1, 0}),
              {0.01f, drop, w / std::cos(glm::radians(35.0f))});
    }
}

void Shroud(MeshData& m) {
    // A body under a sheet on a table: the sheet laid over the top and hanging down its sides,
    // the head, chest and feet raised under it. The table's top is 0.1 m up.
    m.Box(T(0, 0.11f, 0), {2.04f, 0.02f, 1.04f});
    for (float z : {-0.515f, 0.515f}) m.Box(T(0, 0.06f, z), {2.04f, 0.12f, 0.01f}, Tint(0.9f));
    for (float x : {-1.015f, 1.015f}) m.Box(T(x, 0.06f, 0), {0.01f, 0.12f, 1.04f}, Tint(0.9f));
    Roll(m, {-0.12f, 0.12f, 0}, 0.95f, 0.46f, 0.2f, Tint(0.97f));
    Roll(m, {0.5f, 0.12f, 0}, 0.7f, 0.3f, 0.12f, Tint(0.97f));
    Roll(m, {-0.74f, 0.16f, 0}, 0.26f, 0.2f, 0.2f, Tint(0.97f));
    for (float z : {-0.08f, 0.08f}) Roll(m, {0.86f, 0.14f, z}, 0.12f, 0.1f, 0.16f, Tint(0.95f));
    m.Box(T(-0.2f, 0.125f, 0.2f), {0.22f, 0.004f, 0.16f}, kBlood);
}

void Fridge(MeshData& m) {
    // An old upright fridge: a freezer door over the main door, long chrome handles, a note
    // left on the door.
    m.Box(T(0, 1.0f, -0.02f), {0.8f, 1.96f, 0.7f}, Tint(0.85f));
    for (float x : {-0.3f, 0.3f}) m.Box(T(x, 0.02f, 0), {0.06f, 0.04f, 0.06f}, kRubber);
    m.Box(T(0, 1.72f, 0.345f), {0.78f, 0.5f, 0.03f});
    m.Box(T(0, 0.78f, 0.345f), {0.78f, 1.34f, 0.03f});
    m.Box(T(0.32f, 1.6f, 0.375f), {0.025f, 0.22f, 0.03f}, kChrome);
    m.Box(T(0.32f, 1.2f, 0.375f), {0.025f, 0.34f, 0.03f}, kChrome);
    m.Box(R(T(-0.15f, 1.12f, 0.362f), 8, {0, 0, 1}), {0.14f, 0.18f, 0.004f}, kPaper);
}

void Stove(MeshData& m) {
    // A kitchen range: four burners on top, a knob row on the backsplash, an oven door with its
    // dark window and bar handle.
    m.Box(T(0, 0.44f, -0.02f), {1.0f, 0.84f, 0.86f}, Tint(0.9f));
    m.Box(T(0, 0.86f, -0.02f), {1.0f, 0.02f, 0.86f}, Tint(0.6f));
    for (float x : {-0.25f, 0.25f})
        for (float z : {-0.22f, 0.15f})
            m.Box(T(x, 0.88f, z), {0.26f, 0.02f, 0.26f}, Fixed(0.05f, 0.05f, 0.05f));
    m.Box(T(0, 0.9f, -0.42f), {1.0f, 0.16f, 0.06f}, Tint(0.8f));
    for (float x : {-0.33f, -0.11f, 0.11f, 0.33f})
        m.Box(T(x, 0.92f, -0.38f), {0.05f, 0.05f, 0.03f}, kRubber);
    m.Box(T(0, 0.42f, 0.42f), {0.84f, 0.56f, 0.02f});
    m.Box(T(0, 0.44f, 0.432f), {0.5f, 0.26f, 0.006f}, Fixed(0.03f, 0.03f, 0.035f));
    Rod(m, {-0.34f, 0.66f, 0.45f}, {0.34f, 0.66f, 0.45f}, 0.012f, kChrome);
}

void Basin(MeshData& m) {
    // A wall basin: a rimmed bowl with a dark drain, the tap at the back (-Z).
    m.Box(T(0, 0.02f, 0), {0.8f, 0.04f, 0.5f}, Tint(0.85f));
    m.Box(T(0, 0.035f, 0.02f), {0.1f, 0.002f, 0.1f}, Fixed(0.05f, 0.05f, 0.05f));
    for (float z : {-0.27f, 0.27f}) m.Box(T(0, 0.1f, z), {0.9f, 0.2f, 0.06f});
    for (float x : {-0.42f, 0.42f}) m.Box(T(x, 0.1f, 0), {0.06f, 0.2f, 0.5f});
    m.Box(T(0, 0.21f, -0.27f), {0.9f, 0.02f, 0.06f}, Tint(0.95f));
    Rod(m, {0, 0.2f, -0.28f}, {0, 0.3f, -0.28f}, 0.014f, kChrome);
    Rod(m, {0, 0.3f, -0.28f}, {0, 0.28f, -0.14f}, 0.011f, kChrome);
    m.Box(T(0.1f, 0.24f, -0.28f), {0.05f, 0.03f, 0.03f}, kChrome);
}

}  // namespace

bool BuildFurniture(const std::string& name, MeshData& m) {
    static const std::pair<const char*, void (*)(MeshData&)> kPieces[] = {
        {"bed", Bed},
        {"hospitalbed", HospitalBed},
        {"cabinet", Cabinet},
        {"cupboard", Cupboard},
        {"nightstand", Nightstand},
        {"bookcase", Bookcase},
        {"shelves", Shelves},
        {"morgue", Morgue},
        {"wheelchair", Wheelchair},
        {"desk", Desk},
        {"counter", Counter},
        {"sofa", Sofa},
        {"bench", Bench},
        {"fireplace", Fireplace},
        {"bathtub", Bathtub},
        {"crate", Crate},
        {"coatrack", CoatRack},
        {"pantry", Pantry},
        {"curtain", Curtain},
        {"shroud", Shroud},
        {"fridge", Fridge},
        {"stove", Stove},
        {"basin", Basin}};
    for (const auto& [n, build] : kPieces)
        if (name == n) {
            build(m);
            return true;
        }
    return false;
}

}  // namespace render
