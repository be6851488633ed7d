#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "render/mesh.h"

namespace render {

/// Triangles on the CPU, built from simple solids and merged into one model. Builders add to
/// the mesh in place, each under a transform and with a paint (see MeshVertex::paint).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;

    /// Box of `size` centred on the origin.
    MeshData& Box(const glm::mat4& at, glm::vec3 size, glm::vec4 paint = glm::vec4(1));
    /// A surface of revolution about Y through the points (radius, height) of `profile`,
    /// bottom to top, with smooth normals; a radius of 0 closes that end.
    MeshData& Lathe(const glm::mat4& at, const std::vector<glm::vec2>& profile, int segments,
                    glm::vec4 paint = glm::vec4(1));
    /// Cylinder (or truncated cone) along Y from y = 0 to `height`, closed at both ends.
    MeshData& Cylinder(const glm::mat4& at, float radiusBottom, float radiusTop, float height,
                       int segments, glm::vec4 paint = glm::vec4(1));
    /// Capsule along Y from y = 0 to `length` (the round ends included), tapering from
    /// `radiusBottom` to `radiusTop`.
    MeshData& Capsule(const glm::mat4& at, float radiusBottom, float radiusTop, float length,
                      int segments, glm::vec4 paint = glm::vec4(1));
    /// The polygon `outline` (x, y; counter-clockwise, star-shaped about its first point's
    /// centroid) extruded `depth` along Z, centred on z = 0.
    MeshData& Extrude(const glm::mat4& at, const std::vector<glm::vec2>& outline, float depth,
                      glm::vec4 paint = glm::vec4(1));

    /// Scales and moves everything to fill the unit cube about the origin, so a visual's size
    /// gives the model's extents.
    MeshData& FitUnitCube();
    glm::vec3 Min() const;
    glm::vec3 Max() const;

    Mesh Upload() const { return Mesh(vertices, indices); }

    /// The model `name` (one of eng::Visual::Models() or Furniture()), fitted to the unit cube;
    /// empty for an unknown name.
    static MeshData Model(const std::string& name);
};

}  // namespace render
