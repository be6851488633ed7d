/*
 * Uploads triangle lists to OpenGL, works out whether they close round a solid, draws them, and
 * generates unit shapes. The shape functions fill a vertex list and an index list and hand both to
 * the constructor, which creates the vertex array and its buffers, has BindBuffers record the
 * layout, then stores the index count and the verdict of ClosedWinding. Draw needs only the state
 * recorded in the vertex array. Release and move assignment zero the names they give up, so that
 * no GL object is deleted twice.
 */
#include "render/mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace render {

Mesh::Mesh(const std::vector<MeshVertex>& vertices, const std::vector<unsigned>& indices) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array is bound before the buffers because the element buffer binding is stored in
    // it; in the other order the indices would attach to whichever array was current.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    BindBuffers();
    // Unbinding keeps a later element buffer binding elsewhere from replacing the one recorded
    // here.
    glBindVertexArray(0);
    count_ = static_cast<GLsizei>(indices.size());
    closed_ = ClosedWinding(vertices, indices);
}

int Mesh::ClosedWinding(const std::vector<MeshVertex>& vertices,
                        const std::vector<unsigned>& indices) {
    // Corners are shared by place, not by index: a box's faces each have their own vertices
    // for their own normals. Closed means every edge is walked once each way, by two faces
    // (or by pairs of them where parts meet).
    std::map<std::array<int64_t, 3>, unsigned> places;
    // Gives each vertex the number of its place on a grid of 0.0001 units: 0.5 becomes 5000.
    // Rounding also joins seams, where sin(2π) comes out as a tiny non-zero float but still lands
    // on 0.
    std::vector<unsigned> place(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3 p = vertices[i].position * 1e4f;
        const std::array<int64_t, 3> key{std::llround(p.x), std::llround(p.y), std::llround(p.z)};
        // The size is read before the insertion, so new places are numbered 0, 1, 2 and so on,
        // while a key already present keeps its number.
        place[i] = places.try_emplace(key, static_cast<unsigned>(places.size())).first->second;
    }
    std::map<std::pair<unsigned, unsigned>, int> edges;  // walked a→b less b→a
    int with = 0, against = 0;  // faces wound as their normals face, and the other way
    // Adding 2 to t, instead of subtracting from the unsigned size, keeps an empty list from
    // wrapping round. One or two leftover indices are ignored.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() ||
            indices[t + 2] >= vertices.size())
            return 0;
        const unsigned c[3] = {place[indices[t]], place[indices[t + 1]], place[indices[t + 2]]};
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;  // no area, no edge
        for (int e = 0; e < 3; ++e) {
            const unsigned a = c[e], b = c[(e + 1) % 3];
            // An edge is filed with its smaller place first. Walking 3 to 7 adds 1 and 7 to 3
            // takes 1 away, so two neighbours wound alike cancel to 0; a lone face leaves 1 or -1,
            // and two faces walking the same way leave 2 or -2.
            edges[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
        }
        const MeshVertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]],
                         &d = vertices[indices[t + 2]];
        // The cross product points to the side from which the corners run counter-clockwise, so a
        // positive dot product with the summed normals means that winding and normals agree.
        // Exactly 0 counts as agreeing.
        const float facing = glm::dot(glm::cross(b.position - a.position, d.position - a.position),
                                      a.normal + b.normal + d.normal);
        (facing >= 0 ? with : against) += 1;
    }
    // With no indices, or only triangles without area, the balance check below would find nothing
    // to object to and the mesh would pass as closed.
    if (edges.empty()) return 0;
    for (const auto& [edge, balance] : edges)
        if (balance != 0) return 0;
    // Its normals say which side is out; a face wound against them would vanish from the front.
    return against == 0 ? 1 : with == 0 ? -1 : 0;
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    // Without this test, self-assignment would delete the buffers and then take back zeros.
    if (this != &other) {
        // The old GL objects go first, as their names are about to be overwritten. The exchanges
        // then leave zeros in the source, so its destructor deletes nothing.
        Release();
        vao_ = std::exchange(other.vao_, 0);
        vbo_ = std::exchange(other.vbo_, 0);
        ebo_ = std::exchange(other.ebo_, 0);
        count_ = std::exchange(other.count_, 0);
        closed_ = std::exchange(other.closed_, 0);
    }
    return *this;
}

Mesh::~Mesh() { Release(); }

// Each name is tested and then zeroed, so this makes no GL call on a default-built or moved-from
// mesh and may be called twice.
void Mesh::Release() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = ebo_ = 0;
    count_ = 0;
    closed_ = 0;
}

void Mesh::BindBuffers() const {
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so vbo_ must be bound before the layout is set.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, paint)));
}

// An empty or moved-from mesh draws nothing. The null pointer means offset 0 in the element buffer
// recorded in the vertex array, which stays bound on return.
void Mesh::Draw() const {
    if (!vao_) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

namespace {

// Adds a quad with corners a, b, c, d (counter-clockwise seen from the side `n` points to).
void AddQuad(std::vector<MeshVertex>& v, std::vector<unsigned>& idx, glm::vec3 a, glm::vec3 b,
             glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Indices count from the vertices already present: a second quad starts at 4 and adds 4, 5, 6
    // and 4, 6, 7.
    const auto base = static_cast<unsigned>(v.size());
    v.push_back({a, n, {0, 0}});
    v.push_back({b, n, {1, 0}});
    v.push_back({c, n, {1, 1}});
    v.push_back({d, n, {0, 1}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

Mesh Mesh::Cube() {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            glm::vec3 u(0.0f), w(0.0f);
            u[(axis + 1) % 3] = h;
            w[(axis + 2) % 3] = h;
            // Along +axis, u × w points outwards. Swapping the two for the negative face turns the
            // product round, so both faces wind counter-clockwise seen from outside.
            if (sign < 0) std::swap(u, w);
            const glm::vec3 c = n * h;
            AddQuad(v, idx, c - u - w, c + u - w, c + u + w, c - u + w, n);
        }
    return Mesh(v, idx);
}

Mesh Mesh::Plane() {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    AddQuad(v, idx, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f},
            {0, 1, 0});
    // Texture coordinates of a plane run along x and z.
    for (auto& p : v) p.uv = {p.position.x + 0.5f, p.position.z + 0.5f};
    return Mesh(v, idx);
}

Mesh Mesh::Quad() {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    // The picture reads upright and unmirrored from a camera on the -Z side.
    AddQuad(v, idx, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
            {0, 0, -1});
    // The top edge, y = 0.5, gets v = 0 and the bottom edge v = 1, the reverse of what AddQuad
    // assigned.
    for (auto& p : v) p.uv = {p.position.x + 0.5f, 0.5f - p.position.y};
    return Mesh(v, idx);
}

Mesh Mesh::Sphere(int segments, int rings) {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The loop includes s == segments, which repeats the first column's positions with u = 1;
        // sharing column 0 would squeeze the whole texture backwards into the last segment. Both
        // counts must be above 0, as they are divisors.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            v.push_back({n * 0.5f,
                         n,
                         {static_cast<float>(s) / static_cast<float>(segments),
                          static_cast<float>(r) / static_cast<float>(rings)}});
        }
    }
    const auto row = static_cast<unsigned>(segments + 1);
    for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r)
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            // Rings run from the +Y pole downwards, so b lies directly below a: with 12 segments a
            // row holds 13 vertices, and vertex 13 is below vertex 0. At the poles one triangle of
            // each pair shrinks to no area.
            const unsigned a = r * row + s, b = a + row;
            idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return Mesh(v, idx);
}

Mesh Mesh::Cylinder(int segments) {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    for (int s = 0; s <= segments; ++s) {
        const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 n(std::cos(t), 0, std::sin(t));
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        v.push_back({n * 0.5f + glm::vec3(0, -0.5f, 0), n, {u, 1}});
        v.push_back({n * 0.5f + glm::vec3(0, 0.5f, 0), n, {u, 0}});
    }
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
        // Each step adds a bottom vertex and then a top one, so even indices are at the bottom and
        // a + 2 is the next bottom vertex.
        const unsigned a = s * 2;
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? 0.5f : -0.5f;
        const glm::vec3 n(0, cap ? 1.0f : -1.0f, 0);
        // The caps get vertices of their own, since the rim of the side carries normals pointing
        // outwards rather than along Y.
        const auto centre = static_cast<unsigned>(v.size());
        v.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s <= segments; ++s) {
            const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            v.push_back({{0.5f * std::cos(t), y, 0.5f * std::sin(t)}, n, {0.5f, 0.5f}});
        }
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s)
            idx.insert(idx.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
    return Mesh(v, idx);
}

Mesh Mesh::Cone(int segments) {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
    const float slope = 0.5f;  // base radius over height
    for (int s = 0; s <= segments; ++s) {
        const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        // The slant runs 0.5 out for 1 down, and (1, 0.5) · (0.5, -1) = 0, so this normal is
        // perpendicular to it.
        const glm::vec3 n = glm::normalize(glm::vec3(std::cos(t), slope, std::sin(t)));
        v.push_back({{0.5f * std::cos(t), -0.5f, 0.5f * std::sin(t)}, n, {0, 1}});
        // The apex is repeated for each step to give it that step's normal; one shared vertex
        // could hold only a single direction.
        v.push_back({{0, 0.5f, 0}, n, {0, 0}});
    }
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
        const unsigned a = s * 2;
        idx.insert(idx.end(), {a, a + 1, a + 2});
    }
    const auto centre = static_cast<unsigned>(v.size());
    v.push_back({{0, -0.5f, 0}, {0, -1, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        v.push_back({{0.5f * std::cos(t), -0.5f, 0.5f * std::sin(t)}, {0, -1, 0}, {0.5f, 0.5f}});
    }
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s)
        idx.insert(idx.end(), {centre, centre + 1 + s, centre + 2 + s});
    return Mesh(v, idx);
}

}  // namespace render
