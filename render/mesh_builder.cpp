/*
 * Assembles named models on the CPU as vertex and index lists. Model looks a name up, lets a
 * builder append its parts to one MeshData, and then fits the result to a unit cube. The builders
 * compose boxes, lathed profiles and extruded outlines, each placed by a matrix that is applied to
 * the vertices straight away. The primitives append and number their indices from the vertices
 * already present, so parts can be added in a chain; Cylinder and Capsule only make profiles for
 * Lathe.
 */
#include "render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "render/furniture.h"

namespace render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

glm::vec3 Point(const glm::mat4& at, glm::vec3 p) { return glm::vec3(at * glm::vec4(p, 1.0f)); }
// The inverse transpose keeps a normal perpendicular to its surface under uneven scaling, and mat3
// drops the translation. The matrix must be invertible.
glm::vec3 Normal(const glm::mat4& at, glm::vec3 n) {
    return glm::normalize(glm::transpose(glm::inverse(glm::mat3(at))) * n);
}

glm::mat4 T(float x, float y, float z) { return glm::translate(glm::mat4(1), {x, y, z}); }
// The rotation is multiplied on the right, so R(T(...), ...) turns a part about its own origin
// first and then moves it into place.
glm::mat4 R(const glm::mat4& m, float degrees, glm::vec3 axis) {
    return glm::rotate(m, glm::radians(degrees), axis);
}

// A fixed paint that the visual's colour leaves alone.
glm::vec4 Fixed(float r, float g, float b) { return {r, g, b, 0.0f}; }

// The built models, a function each; a furniture piece is built by furniture.cpp.
const glm::mat4 I(1.0f);
const glm::vec4 kBrass = Fixed(0.78f, 0.6f, 0.25f), kSteel = Fixed(0.55f, 0.56f, 0.58f),
                kDarkWood = Fixed(0.25f, 0.15f, 0.08f), kStraw = Fixed(0.72f, 0.6f, 0.32f);

void BuildKey(MeshData& m) {
    // Lying along X: a ring bow, the shaft, and a two-step bit hanging below its tip.
    std::vector<glm::vec2> ring;
    // Thirteen points for twelve steps: the last repeats the first and closes the tube's
    // cross-section.
    for (int i = 0; i <= 12; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 12;
        ring.push_back({0.05f + 0.018f * std::cos(a), 0.018f * std::sin(a)});
    }
    // Lathe spins about Y; turning by 90 degrees about X points that axis along Z, so the ring
    // lies in the XY plane with the shaft.
    m.Lathe(R(T(-0.17f, 0, 0), 90, {1, 0, 0}), ring, 16);
    // Turning by -90 degrees about Z sends the cylinder's +Y to +X, so the shaft runs from x =
    // -0.1 to 0.2.
    m.Cylinder(R(T(-0.1f, 0, 0), -90, {0, 0, 1}), 0.014f, 0.012f, 0.3f, 8);
    m.Box(T(0.17f, -0.03f, 0), {0.04f, 0.05f, 0.012f});
    m.Box(T(0.12f, -0.022f, 0), {0.03f, 0.034f, 0.012f});
    m.Box(T(-0.1f, 0, 0), {0.02f, 0.04f, 0.04f});
}

void BuildBroom(MeshData& m) {
    m.Cylinder(T(0, 0.3f, 0), 0.016f, 0.016f, 1.0f, 8);
    m.Cylinder(T(0, 0.26f, 0), 0.03f, 0.022f, 0.06f, 10, kDarkWood);
    // The head ends at 0.28, inside the dark collar that spans 0.26 to 0.32, and the handle starts
    // at 0.3 within the collar, so neither joint shows a gap.
    m.Lathe(I, {{0, 0}, {0.11f, 0}, {0.1f, 0.05f}, {0.06f, 0.2f}, {0.03f, 0.28f}, {0, 0.28f}}, 14,
            kStraw);
}

void BuildVase(MeshData& m) {
    // The profile climbs the outside to the lip at 0.5, then turns inwards and ends on the axis at
    // 0.44, which makes a shallow hollow in the mouth.
    m.Lathe(I,
            {{0, 0},
             {0.08f, 0},
             {0.09f, 0.01f},
             {0.15f, 0.12f},
             {0.16f, 0.2f},
             {0.12f, 0.3f},
             {0.06f, 0.38f},
             {0.055f, 0.45f},
             {0.08f, 0.5f},
             {0.065f, 0.5f},
             {0.045f, 0.45f},
             {0.0f, 0.44f}},
            18);
}

void BuildTable(MeshData& m) {
    m.Box(T(0, 0.76f, 0), {1.4f, 0.05f, 0.8f});
    m.Box(T(0, 0.7f, 0), {1.3f, 0.08f, 0.7f}, Fixed(0.22f, 0.13f, 0.07f));
    // Cylinders stand on their origin, so the legs reach from 0 to 0.74 and end inside the top,
    // whose underside is at 0.735.
    for (float x : {-0.62f, 0.62f})
        for (float z : {-0.32f, 0.32f}) m.Cylinder(T(x, 0, z), 0.03f, 0.04f, 0.74f, 8);
}

void BuildDoor(MeshData& m) {
    // A panelled leaf with a lever handle on both faces; the hinge side is -X.
    m.Box(T(0, 1.0f, 0), {0.9f, 2.0f, 0.05f});
    for (float z : {-0.03f, 0.03f}) {
        for (float y : {0.5f, 1.45f})
            m.Box(T(0, y, z), {0.62f, y < 1 ? 0.7f : 0.8f, 0.012f}, Fixed(0.3f, 0.19f, 0.1f));
        // The sign turns the spindle and shifts the lever away from the leaf on either face. On
        // the +Z face the spindle spans z = 0.03 to 0.07, and the lever takes over from 0.07 to
        // 0.09.
        const float side = z > 0 ? 1.0f : -1.0f;
        m.Cylinder(R(T(0.36f, 1.0f, z), side * 90, {1, 0, 0}), 0.02f, 0.02f, 0.04f, 8, kBrass);
        m.Box(T(0.31f, 1.0f, z + side * 0.05f), {0.12f, 0.02f, 0.02f}, kBrass);
        m.Box(T(0.36f, 0.9f, z + side * 0.005f), {0.04f, 0.12f, 0.01f}, kBrass);
    }
}

void BuildDoorframe(MeshData& m) {
    // The posts leave a gap of 0.9 between them, the width of the leaf in BuildDoor, and end at
    // 2.1, where the lintel begins.
    for (float x : {-0.5f, 0.5f}) m.Box(T(x, 1.05f, 0), {0.1f, 2.1f, 0.14f});
    m.Box(T(0, 2.15f, 0), {1.1f, 0.1f, 0.14f});
}

void BuildPadlock(MeshData& m) {
    std::vector<glm::vec2> ring;
    for (int i = 0; i <= 10; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 10;
        ring.push_back({0.05f + 0.012f * std::cos(a), 0.012f * std::sin(a)});
    }
    // A whole ring is made, but the body reaches up to y = 0.105 and hides its lower half, leaving
    // an arch as the shackle.
    m.Lathe(R(T(0, 0.1f, 0), 90, {1, 0, 0}), ring, 16, kSteel);
    m.Box(T(0, 0.05f, 0), {0.14f, 0.11f, 0.05f});
    m.Cylinder(R(T(0, 0.04f, 0.026f), 90, {1, 0, 0}), 0.01f, 0.01f, 0.004f, 8,
               Fixed(0.05f, 0.05f, 0.05f));
}

void BuildBattery(MeshData& m) {
    m.Cylinder(I, 0.1f, 0.1f, 0.5f, 14);
    // The band is 0.001 wider than the body, so the two surfaces don't coincide and flicker.
    m.Cylinder(T(0, 0.34f, 0), 0.101f, 0.101f, 0.16f, 14, Fixed(0.12f, 0.12f, 0.12f));
    m.Cylinder(T(0, 0.5f, 0), 0.035f, 0.035f, 0.04f, 10, kSteel);
}

void BuildCan(MeshData& m) {
    m.Lathe(I,
            {{0, 0},
             {0.1f, 0},
             {0.105f, 0.01f},
             {0.105f, 0.02f},
             {0.1f, 0.03f},
             {0.1f, 0.25f},
             {0.105f, 0.26f},
             {0.105f, 0.27f},
             {0.095f, 0.28f},
             {0, 0.275f}},
            16, kSteel);
    // The label's radius of 0.1015 lies between the wall at 0.1 and the rims at 0.105, so it
    // covers the wall without standing out past the rims.
    m.Cylinder(T(0, 0.05f, 0), 0.1015f, 0.1015f, 0.18f, 16);
}

void BuildPuzzle(MeshData& m) {
    // A jigsaw piece: a square with a knob out of two sides.
    std::vector<glm::vec2> outline;
    // Adds the twelve points of one side without its end, which the next side adds as its start;
    // Extrude can't take the same point twice in a row. For sides given counter-clockwise, out
    // points away from the piece: along +X it is -Y.
    auto side = [&](glm::vec2 a, glm::vec2 b, bool knob) {
        const glm::vec2 d = b - a, out(d.y, -d.x);
        for (int i = 0; i < 12; ++i) {
            const float t = static_cast<float>(i) / 12;
            float bump = 0;
            // Half a sine wave over the middle of the side: 0 at t = 0.3 and 0.7, and the full
            // 0.28 at t = 0.5.
            if (knob && t > 0.3f && t < 0.7f) bump = 0.28f * std::sin((t - 0.3f) / 0.4f * kPi);
            outline.push_back(a + d * t + out * bump);
        }
    };
    side({-0.5f, -0.5f}, {0.5f, -0.5f}, true);
    side({0.5f, -0.5f}, {0.5f, 0.5f}, true);
    side({0.5f, 0.5f}, {-0.5f, 0.5f}, false);
    side({-0.5f, 0.5f}, {-0.5f, -0.5f}, false);
    m.Extrude(I, outline, 0.15f);
}

void BuildChair(MeshData& m) {
    m.Box(T(0, 0.45f, 0), {0.45f, 0.04f, 0.45f});
    for (float x : {-0.2f, 0.2f})
        for (float z : {-0.2f, 0.2f}) m.Box(T(x, 0.22f, z), {0.04f, 0.45f, 0.04f});
    for (float x : {-0.2f, 0.2f}) m.Box(T(x, 0.72f, -0.2f), {0.04f, 0.52f, 0.04f});
    for (float y : {0.65f, 0.8f, 0.95f}) m.Box(T(0, y, -0.2f), {0.4f, 0.05f, 0.02f});
}

void BuildRock(MeshData& m) {
    m.Lathe(I,
            {{0, 0},
             {0.45f, 0},
             {0.5f, 0.15f},
             {0.42f, 0.4f},
             {0.3f, 0.6f},
             {0.12f, 0.72f},
             {0, 0.75f}},
            12);
    // Knock it out of round, the same way every time.
    for (MeshVertex& v : m.vertices) {
        // The loop reshapes everything already in m, so the rock needs a mesh that starts empty.
        // Using whole multiples of the angle, 3 and 5, brings k to the same value on both sides of
        // the jump from π to -π, so no crack opens there. k stays between 0.72 and 1.28.
        const float a = std::atan2(v.position.z, v.position.x);
        const float k = 1.0f + 0.18f * std::sin(a * 3 + v.position.y * 7) +
                        0.1f * std::cos(a * 5 - v.position.y * 11);
        v.position.x *= k;
        v.position.z *= k;
    }
}

void BuildLamp(MeshData& m) {
    m.Cylinder(T(0, 0.2f, 0), 0.004f, 0.004f, 0.4f, 4, Fixed(0.05f, 0.05f, 0.05f));
    // The profile runs down the inside of the shade and back up the outside, so Lathe's normals
    // face inwards first and then outwards.
    m.Lathe(I, {{0.05f, 0.2f}, {0.2f, 0.05f}, {0.21f, 0.04f}, {0.06f, 0.21f}}, 16, kSteel);
    m.Lathe(I, {{0, 0.02f}, {0.04f, 0.05f}, {0.05f, 0.1f}, {0.03f, 0.16f}, {0, 0.17f}}, 10);
}

const std::pair<const char*, void (*)(MeshData&)> kModels[] = {
    {"key", BuildKey},         {"broom", BuildBroom},     {"vase", BuildVase},
    {"table", BuildTable},     {"door", BuildDoor},       {"doorframe", BuildDoorframe},
    {"padlock", BuildPadlock}, {"battery", BuildBattery}, {"can", BuildCan},
    {"puzzle", BuildPuzzle},   {"chair", BuildChair},     {"rock", BuildRock},
    {"lamp", BuildLamp}};

}  // namespace

// Appends six faces of four vertices each, centred on the origin of `at`. Corners aren't shared
// between faces, because each face needs its own normal. A matrix that mirrors would reverse the
// winding but not the normals, so `at` should only rotate, move or scale by positive factors.
MeshData& MeshData::Box(const glm::mat4& at, glm::vec3 size, glm::vec4 paint) {
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            glm::vec3 u(0.0f), w(0.0f);
            u[(axis + 1) % 3] = h[(axis + 1) % 3];
            w[(axis + 2) % 3] = h[(axis + 2) % 3];
            // u × w points along +axis; the swap reverses it for the negative face, so that
            // winding and normal agree there too.
            if (sign < 0) std::swap(u, w);
            const glm::vec3 c = n * h[axis];
            const auto base = static_cast<unsigned>(vertices.size());
            const glm::vec3 wn = Normal(at, n);
            const glm::vec3 corners[4] = {c - u - w, c + u - w, c + u + w, c - u + w};
            const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                vertices.push_back({Point(at, corners[k]), wn, uvs[k], paint});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    return *this;
}

// Spins the profile, radius in x and height in y, about the Y axis. Points must run up the
// outside, since the normal is taken to the right of the direction of travel: going up, d = (0, 1)
// gives (1, 0), outwards. Fewer than two points add nothing, and segments must be above 0.
MeshData& MeshData::Lathe(const glm::mat4& at, const std::vector<glm::vec2>& profile, int segments,
                          glm::vec4 paint) {
    const size_t n = profile.size();
    if (n < 2) return *this;
    const auto base = static_cast<unsigned>(vertices.size());
    for (size_t i = 0; i < n; ++i) {
        // The profile's normal: perpendicular to the neighbours' chord, pointing outwards.
        const glm::vec2 prev = profile[i == 0 ? 0 : i - 1], next = profile[std::min(i + 1, n - 1)];
        const glm::vec2 d = next - prev;
        glm::vec2 pn =
            glm::length(d) > 1e-6f ? glm::normalize(glm::vec2(d.y, -d.x)) : glm::vec2(1, 0);
        // On the axis a slanted normal would differ for each segment at the same point, so the
        // first point faces straight down and a later one straight up.
        if (profile[i].x <= 1e-5f) pn = glm::vec2(0, i == 0 ? -1.0f : 1.0f);
        // The first column is repeated at the end with u = 1, so the texture doesn't run backwards
        // across the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(t), sn = std::sin(t);
            const glm::vec3 p(profile[i].x * c, profile[i].y, profile[i].x * sn);
            const glm::vec3 nn(pn.x * c, pn.y, pn.x * sn);
            vertices.push_back({Point(at, p),
                                Normal(at, nn),
                                {static_cast<float>(s) / static_cast<float>(segments),
                                 static_cast<float>(i) / static_cast<float>(n - 1)},
                                paint});
        }
    }
    const auto row = static_cast<unsigned>(segments + 1);
    for (unsigned i = 0; i + 1 < n; ++i)
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            // Each profile point owns a row of segments + 1 vertices, so b is the same column one
            // profile point further on.
            const unsigned a = base + i * row + s, b = a + row;
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return *this;
}

// Stands on the origin of `at` and reaches up to height. At (r, 0) the chord runs from the axis
// almost level to (r, 0.0001), so the normal faces down; at (r, 0.0001) it runs up the side, so
// the normal faces outwards. The height must exceed 0.0002, or the rim points would change order.
MeshData& MeshData::Cylinder(const glm::mat4& at, float radiusBottom, float radiusTop, float height,
                             int segments, glm::vec4 paint) {
    // Doubled rim points keep the caps flat-shaded against the smooth side.
    return Lathe(at,
                 {{0, 0},
                  {radiusBottom, 0},
                  {radiusBottom, 0.0001f},
                  {radiusTop, height - 0.0001f},
                  {radiusTop, height},
                  {0, height}},
                 segments, paint);
}

// The length includes both round ends, so it should be at least the sum of the radii, or the
// profile doubles back. For a bottom radius of 0.1, the middle point of the lower cap is at -45
// degrees: radius 0.071, height 0.029.
MeshData& MeshData::Capsule(const glm::mat4& at, float radiusBottom, float radiusTop, float length,
                            int segments, glm::vec4 paint) {
    std::vector<glm::vec2> profile;
    const int cap = 4;
    for (int i = 0; i <= cap; ++i) {
        const float a = -kPi / 2 + kPi / 2 * static_cast<float>(i) / cap;
        profile.push_back({radiusBottom * std::cos(a), radiusBottom + radiusBottom * std::sin(a)});
    }
    for (int i = 0; i <= cap; ++i) {
        const float a = kPi / 2 * static_cast<float>(i) / cap;
        profile.push_back({radiusTop * std::cos(a), length - radiusTop + radiusTop * std::sin(a)});
    }
    // In floats cos(±π/2) isn't exactly 0; setting it makes the ends meet in a single point.
    profile.front().x = 0;
    profile.back().x = 0;
    return Lathe(at, profile, segments, paint);
}

// Makes a slab centred on z = 0 from an outline running counter-clockwise seen from +Z. Both faces
// are fans from the average of the points, so each edge must be visible from there; a deeply
// notched outline would overlap itself. Fewer than three points add nothing.
MeshData& MeshData::Extrude(const glm::mat4& at, const std::vector<glm::vec2>& outline, float depth,
                            glm::vec4 paint) {
    const size_t n = outline.size();
    if (n < 3) return *this;
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : outline) centre += p;
    centre /= static_cast<float>(n);
    const float h = depth * 0.5f;
    for (int face = 0; face < 2; ++face) {
        const float z = face ? h : -h;
        const glm::vec3 fn = Normal(at, {0, 0, face ? 1.0f : -1.0f});
        const auto base = static_cast<unsigned>(vertices.size());
        vertices.push_back({Point(at, {centre, z}), fn, {0.5f, 0.5f}, paint});
        for (const glm::vec2& p : outline) vertices.push_back({Point(at, {p, z}), fn, p, paint});
        for (unsigned i = 0; i < n; ++i) {
            // The modulo joins the last point to the first, so the outline must not repeat its
            // start at the end.
            const unsigned a = base + 1 + i, b = base + 1 + (i + 1) % static_cast<unsigned>(n);
            if (face)
                indices.insert(indices.end(), {base, a, b});
            else
                indices.insert(indices.end(), {base, b, a});
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        // Neighbouring points must differ, as normalising a zero vector gives no usable normal.
        const glm::vec2 d = glm::normalize(b - a);
        const glm::vec3 sn = Normal(at, {d.y, -d.x, 0});
        const auto base = static_cast<unsigned>(vertices.size());
        vertices.push_back({Point(at, {a, -h}), sn, {0, 0}, paint});
        vertices.push_back({Point(at, {b, -h}), sn, {1, 0}, paint});
        vertices.push_back({Point(at, {b, h}), sn, {1, 1}, paint});
        vertices.push_back({Point(at, {a, h}), sn, {0, 1}, paint});
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return *this;
}

// With no vertices this returns 1e9, and Max returns -1e9, so callers should check for an empty
// mesh first.
glm::vec3 MeshData::Min() const {
    glm::vec3 m(1e9f);
    for (const MeshVertex& v : vertices) m = glm::min(m, v.position);
    return m;
}

glm::vec3 MeshData::Max() const {
    glm::vec3 m(-1e9f);
    for (const MeshVertex& v : vertices) m = glm::max(m, v.position);
    return m;
}

// Stretches each axis separately to fill -0.5 to 0.5, so the model's proportions are lost here and
// have to come from the scale it is drawn with. The table, 1.4 wide, is multiplied by 1/1.4 in x,
// which moves a leg from 0.62 to about 0.44.
MeshData& MeshData::FitUnitCube() {
    if (vertices.empty()) return *this;
    const glm::vec3 lo = Min(), hi = Max();
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // The floor of 1e-4 avoids dividing by zero for a model that is flat along an axis.
    const glm::vec3 scale = 1.0f / glm::max(hi - lo, glm::vec3(1e-4f));
    for (MeshVertex& v : vertices) {
        v.position = (v.position - centre) * scale;
        // Dividing by the scale is the inverse transpose for a pure scaling, the same rule as in
        // Normal.
        v.normal = glm::normalize(v.normal / scale);
    }
    return *this;
}

MeshData MeshData::Model(const std::string& name) {
    MeshData m;
    // Furniture is asked first, so it wins over an entry of the same name in kModels. FitUnitCube
    // returns a reference to m, and std::move makes the return move the vectors rather than copy
    // them.
    if (BuildFurniture(name, m)) return std::move(m.FitUnitCube());
    for (auto [model, build] : kModels)
        if (name == model) {
            build(m);
            return std::move(m.FitUnitCube());
        }
    return m;
}

}  // namespace render
