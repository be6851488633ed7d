#pragma once
#include <cstdint>
#include <string>

#include "render/draw_kit.h"
#include "render/frame_gather.h"
#include "render/passes.h"
#include "render/quality_profile.h"
#include "render/render_frame.h"

namespace eng {
class Scene;
}

namespace render {

class PictureCache;
class TextCache;

/// Draws the 3D scene: every Visual active in the hierarchy, seen through the main camera,
/// in darkness: a faint ambient, exponential fog, the nearest lamps (some flickering), and the
/// flashlight's uneven beam from the camera while a light visual of style "flashlight" is
/// shown, dimming and wavering as its charge runs low, with a shadow from Medium quality up.
/// Surfaces take their material's texture and relief, lit per pixel and tone mapped. Figures
/// take the pose the game publishes (eng::FigurePose), or walk while they move. A screen pass
/// adds film grain, a vignette and static that thickens as a hunting creature comes near.
/// Needs a current GL 3.3 context.
///
/// A frame goes gather → passes: FrameGatherer writes down what is drawn (a RenderFrame),
/// then the shadow, depth, opaque, see-through and screen passes draw from it with the DrawKit.
class SceneRenderer {
public:
    using Stats = DrawStats;

    SceneRenderer(TextCache& text, PictureCache& pictures);

    /// Compiles the shaders and builds the unit meshes; false with `error` on failure.
    bool Init(std::string& error);
    void SetQuality(int level);
    const QualityProfile& quality() const { return quality_; }

    /// Draws `scene` (null: just the clear colour) over the whole `width` × `height` default
    /// framebuffer, at the quality's resolution scale.
    void Render(eng::Scene* scene, int width, int height);
    const Stats& stats() const { return frame_.stats; }

private:
    QualityProfile quality_ = QualityProfile::ForLevel(2);
    DrawKit kit_;
    FrameGatherer gatherer_;
    ShadowPass shadow_;
    OpaquePass opaque_;
    PostPass post_;
    RenderFrame frame_;
    const eng::Scene* lastScene_ = nullptr;
};

}  // namespace render
