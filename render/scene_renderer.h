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

namespace eng {
class Scene;
}

namespace karanlik {

class PictureCache;
class TextCache;

/// Draws the 3D scene: every Visual active in the hierarchy, seen through the main camera,
/// in near darkness: ambient light, exponential fog, the nearest lamps, and the flashlight
/// cone from the camera while a light visual of style "flashlight" is shown. Figures walk
/// (their limbs swing) while they move. Needs a current GL 3.3 context.
class SceneRenderer {
public:
    /// What the last frame drew.
    struct Stats {
        int drawn = 0;
        int culled = 0;
        int lights = 0;
        bool flashlight = false;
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
    struct Uniforms;
    struct Item;
    struct FigureMotion {
        glm::vec3 lastPosition{0.0f};
        float phase = 0.0f;
        float amount = 0.0f;  ///< 0 standing .. 1 walking
        int64_t seen = 0;
    };

    void EnsureTarget(int width, int height);
    void DrawItem(const Item& item);
    void DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color, bool emissive,
                  unsigned texture);
    void DrawFigure(const eng::Visual& v, const glm::mat4& world);

    TextCache& text_;
    PictureCache& pictures_;
    QualityProfile quality_ = QualityProfile::ForLevel(2);
    GlProgram program_;
    std::unique_ptr<Uniforms> u_;
    Mesh cube_, plane_, quad_, sphere_, cylinder_, cone_;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int targetW_ = 0, targetH_ = 0;
    std::vector<Item> items_;
    std::unordered_map<const eng::Visual*, FigureMotion> motion_;
    const eng::Scene* lastScene_ = nullptr;
    int64_t frame_ = 0;
    glm::vec3 eye_{0.0f};
    Stats stats_;
};

}  // namespace karanlik
