#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <vector>

namespace render {

/// One vertex of a mesh: position, normal, texture coordinate, and its paint: rgb, with in
/// alpha how much the visual's colour tints it (1: the visual's colour, 0: exactly rgb).
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 paint{1.0f};
};

/// Triangles on the GPU (a vertex array with its buffers). Move-only; needs a current GL
/// context from creation to destruction.
class Mesh {
public:
    Mesh() = default;
    Mesh(const std::vector<MeshVertex>& vertices, const std::vector<unsigned>& indices);
    Mesh(Mesh&& other) noexcept { *this = std::move(other); }
    Mesh& operator=(Mesh&& other) noexcept;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    void Draw() const;
    /// Binds its vertex and index buffers, with the vertex layout (locations 0 to 3), into the
    /// vertex array bound now, so another array can draw the same triangles.
    void BindBuffers() const;
    GLsizei indexCount() const { return count_; }
    /// +1 when the triangles close round a solid and every face winds counter-clockwise seen
    /// from the side its normals face, -1 when every face winds the other way, else 0 (an open
    /// edge, as a plane or a curtain has, or faces wound both ways): only a closed mesh may
    /// have its far side skipped.
    int closedWinding() const { return closed_; }
    static int ClosedWinding(const std::vector<MeshVertex>& vertices,
                             const std::vector<unsigned>& indices);

    /// Unit shapes centred on the origin; the renderer scales them per object.
    /// Cube of side 1.
    static Mesh Cube();
    /// Plane of side 1 in x and z, facing +Y.
    static Mesh Plane();
    /// Quad of side 1 in x and y, facing -Z (towards a camera looking along +Z).
    static Mesh Quad();
    /// Sphere of diameter 1.
    static Mesh Sphere(int segments = 12, int rings = 8);
    /// Cylinder of diameter 1 and height 1 along Y.
    static Mesh Cylinder(int segments = 10);
    /// Cone of base diameter 1 at y = -0.5 and apex at y = +0.5.
    static Mesh Cone(int segments = 10);

private:
    void Release();
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
    int closed_ = 0;
};

}  // namespace render
