#pragma once
#include <cstdint>
#include <unordered_map>

#include "render/quality_profile.h"
#include "render/render_frame.h"
#include "render/static_batches.h"

namespace eng {
class Scene;
class Visual;
}  // namespace eng

namespace render {

/// The first step of drawing a frame: reads the scene once and writes down what the passes
/// draw (a RenderFrame). Through the main camera: the visuals in view or in the flashlight's
/// beam (still scenery in batches), the lamps each takes, the flashlight's strength from its
/// charge and its shadow, the figures' stances and the screen's static. What only the game
/// knows it reads from what the game publishes: which figures hunt and how they are posed
/// (eng::FigurePose), and how strong a glitch is (eng::GlitchOverlay).
class FrameGatherer {
public:
    /// Forgets the figures it followed (the scene went away).
    void Forget() { motion_.clear(); }

    /// Fills `frame` (numbered `frame.number`) for `scene` (null: just the background) drawn
    /// over a `width` × `height` window at `quality`. Brings `batches` up to date, with
    /// `meshFor` saying which mesh a box or plane draws.
    void Gather(eng::Scene* scene, int width, int height, const QualityProfile& quality,
                StaticBatches& batches, const StaticBatches::MeshFor& meshFor, RenderFrame& frame);

private:
    /// A figure's movement as followed from frame to frame.
    struct Motion {
        glm::vec3 lastPosition{0.0f};
        Stance stance;
        int64_t seen = 0;
    };
    struct View;

    void GatherVisual(const View& view, const eng::Visual& v, RenderFrame& frame);
    void GatherBatches(const View& view, StaticBatches& batches, RenderFrame& frame);
    /// Adds `item` if it is in view or casts the beam's shadow; counts it culled else.
    void Place(const View& view, DrawItem item, RenderFrame& frame);
    /// The figure's stances for this frame's shadow map and colour pass.
    void Follow(const eng::Visual& v, DrawItem& item, RenderFrame& frame);
    static void ChooseLamps(int maxLamps, RenderFrame& frame);
    static void LightFrame(const View& view, RenderFrame& frame);
    /// The picture's size, its screen effects and what every draw adds.
    static void Plan(const QualityProfile& quality, RenderFrame& frame);

    std::unordered_map<const eng::Visual*, Motion> motion_;
    float nearestHunter_ = 0.0f;
};

}  // namespace render
