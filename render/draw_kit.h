#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/gl_program.h"
#include "render/mesh.h"
#include "render/quality_profile.h"
#include "render/render_frame.h"
#include "render/static_batches.h"

namespace eng {
class Visual;
}

namespace render {

class PictureCache;
class TextCache;

/// What the scene's passes draw with: the shader variants (one per set of Features, made on
/// first use), the unit meshes and built models, the materials' textures, the batches of still
/// scenery and the flashlight's cookie, and the drawing of one DrawItem of a RenderFrame in
/// the pass under way: lit in colour, or depth alone for the pre-pass and the shadow map.
/// Needs a current GL 3.3 context.
class DrawKit {
public:
    enum class Pass { Color, Depth, Shadow };

    DrawKit(TextCache& text, PictureCache& pictures);
    ~DrawKit();
    DrawKit(const DrawKit&) = delete;
    DrawKit& operator=(const DrawKit&) = delete;

    /// Compiles the shaders and builds the unit meshes; false with `error` on failure.
    bool Init(std::string& error);
    /// Draws from `frame` at `quality` until the next call; `frame` outlives the drawing.
    void BeginFrame(const RenderFrame& frame, const QualityProfile& quality);

    StaticBatches& batches() { return batches_; }
    /// The mesh a box or plane visual draws: a plane, its model, else the unit cube.
    const Mesh& MeshOf(const eng::Visual& v);
    /// Whether `item` goes into the depth pre-pass: a plain box or plane.
    bool Occluder(const DrawItem& item);

    /// Depth alone from here, seen through `viewProj`, until EndDepth().
    void BeginDepth(Pass pass, const glm::mat4& viewProj);
    void EndDepth() { pass_ = Pass::Color; }
    void Draw(const DrawItem& item);

    /// Culls the far side of a closed mesh of this winding (Mesh::closedWinding), or none (0).
    void Cull(int winding);
    /// Culling off, as the frame starts.
    void ResetCull();
    /// The quality's texture filtering on every material.
    void ApplyFiltering();
    /// The cookie and, when there is one, the beam's shadow map where the scene shaders read them.
    void BindBeamTextures(unsigned shadowMap);
    /// One triangle over the whole target, for a full-screen program the caller bound.
    void DrawFullscreen();
    /// Another program was bound: the next scene draw binds its own again.
    void ForgetProgram() { bound_ = nullptr; }

private:
    struct Variant;
    struct Surface {
        unsigned albedo = 0, normal = 0;
        float tileMetres = 1.0f, gloss = 0.0f;
        float bump = 0.0f;  ///< metres of relief per unit of the height
    };
    static constexpr int kCullUnset = 2;

    const Surface* SurfaceFor(const std::string& material);
    const Mesh* ModelFor(const std::string& model);
    bool Build(Variant& v, unsigned features, std::string& error);
    /// The shader for `features`, made on first use; null if the driver cannot build it.
    Variant* VariantFor(unsigned features);
    void Use(Variant& v);
    /// The features a colour draw needs beyond the frame's.
    unsigned FeaturesFor(bool emissive, unsigned texture, const Surface* surface,
                         const StaticBatches::Batch* batch) const;
    void DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color, bool emissive,
                  unsigned texture, const Surface* surface = nullptr,
                  glm::vec3 size = glm::vec3(1.0f), const StaticBatches::Batch* batch = nullptr);
    /// The depth passes' share of DrawMesh.
    void DrawDepth(const Mesh& mesh, const glm::mat4& model, const StaticBatches::Batch* batch);
    void DrawFigure(const eng::Visual& v, const glm::mat4& world, const Stance& stance);
    const Mesh& ShapeMesh(int shape) const;

    TextCache& text_;
    PictureCache& pictures_;
    QualityProfile quality_;
    const RenderFrame* frame_ = nullptr;
    GlProgram depthProgram_;
    std::unordered_map<unsigned, std::unique_ptr<Variant>> variants_;
    Variant* bound_ = nullptr;
    Mesh cube_, plane_, quad_, sphere_, cylinder_, cone_, limb_, torso_;
    std::unordered_map<std::string, Surface> surfaces_;
    std::unordered_map<std::string, Mesh> models_;
    StaticBatches batches_;  ///< after the meshes it draws, so it goes first
    unsigned cookie_ = 0, emptyVao_ = 0;
    int cull_ = kCullUnset;
    Pass pass_ = Pass::Color;
    GLint depthModel_ = -1, depthViewProj_ = -1;
    glm::mat4 depthPassViewProj_{1.0f};  ///< what the depth pass under way sees through
    bool depthInstanced_ = false;        ///< the batches' depth program is bound, not ours
    int filteringFor_ = -1;
    const DrawItem* drawing_ = nullptr;  ///< the item whose meshes are being drawn
};

}  // namespace render
