#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/visual.h"
#include "render/gl_program.h"
#include "render/mesh.h"
#include "render/quality_profile.h"
#include "render/static_batches.h"

namespace eng {
class Scene;
}

namespace karanlik {

class PictureCache;
class TextCache;

/// Draws the 3D scene: every Visual active in the hierarchy, seen through the main camera,
/// in darkness: a faint ambient, exponential fog, the nearest lamps (some flickering), and the
/// flashlight's uneven beam from the camera while a light visual of style "flashlight" is
/// shown, dimming and wavering as its charge runs low, with a shadow from Medium quality up.
/// Surfaces take their material's texture and relief, lit per pixel and tone mapped. Figures
/// take their pose from their Animator (idle, walk, run, scream), or walk while they move.
/// A screen pass adds film grain, a vignette and static that thickens as a hunting creature
/// (a figure with an Animator) comes near. Needs a current GL 3.3 context.
class SceneRenderer {
public:
    /// What the last frame drew.
    struct Stats {
        int drawn = 0;
        int culled = 0;
        int batched = 0;  ///< of `drawn`, how many came in batches of still scenery
        int lights = 0;
        bool flashlight = false;
        bool shadowed = false;      ///< the flashlight cast a shadow map this frame
        float beam = 0.0f;          ///< the flashlight's strength, 0 dead .. 1 full charge
        float staticAmount = 0.0f;  ///< screen static (the creature near, a glitch), 0 .. 1
    };

    SceneRenderer(TextCache& text, PictureCache& pictures);
    ~SceneRenderer();

    /// Compiles the shaders and builds the unit meshes; false with `error` on failure.
    bool Init(std::string& error);
    void SetQuality(int level);
    const QualityProfile& quality() const { return quality_; }

    /// Draws `scene` (null: just the clear colour) over the whole `width` × `height` default
    /// framebuffer, at the quality's resolution scale.
    void Render(eng::Scene* scene, int width, int height);
    const Stats& stats() const { return stats_; }

private:
    /// What a draw's shader does; each combination in use is compiled once.
    enum Feature : unsigned {
        kEmissive = 1u << 0,    ///< self-lit: no lighting at all
        kTextured = 1u << 1,    ///< a picture or text with see-through parts
        kMaterial = 1u << 2,    ///< a material's colour texture
        kRelief = 1u << 3,      ///< and its relief, from the height in its alpha
        kSpot = 1u << 4,        ///< inside the flashlight's beam
        kSpill = 1u << 5,       ///< within the flashlight's reach, outside the beam
        kShadow = 1u << 6,      ///< the beam casts a shadow
        kSoftShadow = 1u << 7,  ///< with several samples
        kSpecular = 1u << 8,    ///< the beam's highlight on glossy surfaces
        kScreenFx = 1u << 9,    ///< grain and vignette drawn with the scene
        kInstanced = 1u << 10,  ///< a batch of still scenery, one copy per member
        kNormalMap = 1u << 11,  ///< the relief from the material's normal map instead
    };
    /// The number of lamps a shader adds up is part of its variant, from this bit on: a fixed
    /// count is unrolled, where a loop over a uniform count costs a software rasterizer more
    /// than the lamps themselves.
    static constexpr int kLampShift = 12;
    struct Variant;
    struct Item;
    struct Surface {
        unsigned albedo = 0, normal = 0;
        float tileMetres = 1.0f, gloss = 0.0f;
        float bump = 0.0f;  ///< metres of relief per unit of the height
    };
    struct FigureMotion {
        glm::vec3 lastPosition{0.0f};
        float phase = 0.0f;
        float amount = 0.0f;  ///< 0 standing .. 1 walking or running
        float run = 0.0f;     ///< 0 walking .. 1 running
        float scream = 0.0f;  ///< 0 .. 1 into the scream pose
        float idle = 0.0f;    ///< seconds, for the standing sway
        int64_t seen = 0;
    };
    /// A lamp that may light this frame, in the shader's terms.
    struct Lamp {
        glm::vec3 pos, color;
        float range, score;
    };
    /// What the frame's shaders share: camera, fog, flashlight, shadow, screen effects.
    struct FrameLight {
        glm::mat4 viewProj{1.0f}, shadowMat{0.0f};
        glm::vec3 eye{0.0f}, ambient{0.0f}, fogColor{0.0f};
        float fogDensity = 0.0f, drawDistance = 0.0f;
        glm::vec3 spotPos{0.0f}, spotDir{0.0f}, spotRight{0.0f}, spotUp{0.0f}, spotColor{0.0f};
        glm::vec3 spotCone{0.0f};
        float shadowTexel = 0.0f, grain = 0.0f, grainSeed = 0.0f;
        glm::vec2 viewport{1.0f};
    };
    enum class Pass { Color, Depth, Shadow };

    /// Culls the far side of a closed mesh of this winding (Mesh::closedWinding), or none (0).
    void Cull(int winding);
    static constexpr int kCullUnset = 2;
    int cull_ = kCullUnset;
    /// Whether `item` goes into the depth pre-pass: a plain box or plane.
    bool Occluder(const Item& item);
    void EnsureTarget(int width, int height);
    void EnsureShadowMap(int size);
    void ApplyFiltering();
    const Surface* SurfaceFor(const std::string& material);
    const Mesh* ModelFor(const std::string& model);
    /// The mesh a box or plane visual draws: a plane, its model, else the unit cube.
    const Mesh& MeshOf(const eng::Visual& v);
    bool Build(Variant& v, unsigned features, std::string& error);
    /// The shader for `features`, made on first use; null if the driver cannot build it.
    Variant* VariantFor(unsigned features);
    void Use(Variant& v);
    void DrawItem(const Item& item);
    void DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color, bool emissive,
                  unsigned texture, const Surface* surface = nullptr,
                  glm::vec3 size = glm::vec3(1.0f), const StaticBatches::Batch* batch = nullptr);
    void DrawFigure(const eng::Visual& v, const glm::mat4& world);
    void DrawBackdrop(const eng::Color& background);
    /// The scene's target onto the window: through the screen effects when `effects` (the
    /// frame has static), else stretched as it is.
    void PostPass(int width, int height, int w, int h, bool effects);

    TextCache& text_;
    PictureCache& pictures_;
    QualityProfile quality_ = QualityProfile::ForLevel(2);
    GlProgram depthProgram_, postProgram_, backdropProgram_;
    std::unordered_map<unsigned, std::unique_ptr<Variant>> variants_;
    Variant* bound_ = nullptr;
    Mesh cube_, plane_, quad_, sphere_, cylinder_, cone_, limb_, torso_;
    std::unordered_map<std::string, Surface> surfaces_;
    std::unordered_map<std::string, Mesh> models_;
    StaticBatches batches_;  ///< after the meshes it draws, so it goes first
    unsigned cookie_ = 0;
    unsigned fbo_ = 0, colorTex_ = 0, depthRb_ = 0, emptyVao_ = 0;
    int targetW_ = 0, targetH_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    Pass pass_ = Pass::Color;
    GLint depthModel_ = -1, depthViewProj_ = -1;
    glm::mat4 depthPassViewProj_{1.0f};  ///< what the depth pass under way sees through
    bool depthInstanced_ = false;        ///< the batches' depth program is bound, not ours
    int filteringFor_ = -1;
    float glitch_ = 0.0f;  ///< the strongest glitch overlay shown this frame
    std::vector<Item> items_;
    std::vector<Lamp> lamps_;
    FrameLight frameLight_;
    unsigned frameFeatures_ = 0;  ///< what every draw of this frame adds (shadow, screen effects)
    const Item* drawing_ = nullptr;  ///< the item whose meshes are being drawn
    std::unordered_map<const eng::Visual*, FigureMotion> motion_;
    const eng::Scene* lastScene_ = nullptr;
    int64_t frame_ = 0;
    glm::vec3 eye_{0.0f};
    Stats stats_;
};

}  // namespace karanlik
