/*
 * Draws one frame of the 3D scene by filling a single RenderFrame and handing it to the passes in
 * turn. The shadow map is drawn before the target is bound, because the colour passes sample it
 * and need their own framebuffer and viewport. Afterwards the culling, depth and viewport state is
 * put back for the 2D drawing that follows.
 */
#include "render/scene_renderer.h"

#include <epoxy/gl.h>

namespace render {

SceneRenderer::SceneRenderer(TextCache& text, PictureCache& pictures) : kit_(text, pictures) {}

bool SceneRenderer::Init(std::string& error) {
    return kit_.Init(error) && opaque_.Init(error) && post_.Init(error);
}

void SceneRenderer::SetQuality(int level) { quality_ = QualityProfile::ForLevel(level); }

void SceneRenderer::Render(eng::Scene* scene, int width, int height) {
    RenderFrame& f = frame_;
    ++f.number;
    // What the gatherer and the batches remember came from the previous scene, so it goes before
    // the new one is gathered.
    if (scene != lastScene_) {
        gatherer_.Forget();
        kit_.batches().Clear();
        lastScene_ = scene;
    }
    kit_.BeginFrame(f, quality_);
    gatherer_.Gather(
        scene, width, height, quality_, kit_.batches(),
        [this](const eng::Visual& v) -> const Mesh* { return &kit_.MeshOf(v); }, f);

    const unsigned target = post_.Target(f);
    kit_.ResetCull();
    shadow_.Draw(kit_, f);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, f.w, f.h);
    glClearColor(f.background.r, f.background.g, f.background.b, 1.0f);
    // glClear obeys the depth mask; with writes left off, the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (f.hasView) {
        kit_.ApplyFiltering();
        kit_.BindBeamTextures(f.stats.shadowed ? shadow_.texture() : 0);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Low's plain shading costs less than the extra pass.
        if (quality_.relief) DrawDepthPrePass(kit_, f);
        opaque_.Draw(kit_, f);
        DrawTransparentPass(kit_, f);
    }
    kit_.Cull(0);  // the 2D drawing after this draws both sides
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    post_.Draw(kit_, f);
    glViewport(0, 0, width, height);
}

}  // namespace render
