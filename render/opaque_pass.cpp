#include <epoxy/gl.h>

#include "render/draw_kit.h"
#include "render/passes.h"
#include "render/shaders.h"

namespace render {

bool OpaquePass::Init(std::string& error) {
    return backdrop_.Build(
        glsl::Source({glsl::kFullscreenVertex}).c_str(),
        glsl::Source({glsl::kHash, glsl::kFilm, glsl::kBackdropFragment}).c_str(), error);
}

void OpaquePass::Draw(DrawKit& kit, const RenderFrame& frame) {
    // Near to far, so the depth test rejects hidden walls early. A busy frame is handed over
    // in parts: a software rasterizer starts on what it has while the rest is still being
    // sent, instead of waiting for all of it. A light frame gains nothing.
    const std::vector<const DrawItem*>& opaque = frame.opaque;
    const bool inParts = opaque.size() >= 32;
    if (inParts) glFlush();
    const size_t part = inParts ? opaque.size() / 3 : opaque.size();
    for (size_t i = 0; i < opaque.size(); ++i) {
        kit.Draw(*opaque[i]);
        if (inParts && (i + 1) % part == 0) glFlush();
    }
    glDepthFunc(GL_LESS);
    if (!(frame.features & kScreenFx)) return;
    // The background with the same grain and vignette, only where nothing was drawn: the far
    // plane fails the depth test everywhere else.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    backdrop_.Use();
    kit.ForgetProgram();
    backdrop_.Set("uBackground", Rgb(frame.background));
    backdrop_.Set("uGrain", frame.light.grain);
    backdrop_.Set("uGrainSeed", frame.light.grainSeed);
    backdrop_.Set("uViewport", frame.light.viewport);
    kit.DrawFullscreen();
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

}  // namespace render
