/*
 * Renders the frame's shadow casters into a depth texture set up for comparison lookups. Draw runs
 * the whole pass: it has Ensure bring the target to the wanted size, sets up depth state, then
 * feeds the casters to the DrawKit between BeginDepth and EndDepth. The framebuffer and texture
 * appear on the first draw and live until destruction, so both moments need a current GL context.
 */
#include <epoxy/gl.h>

#include "render/draw_kit.h"
#include "render/passes.h"

namespace render {

ShadowPass::~ShadowPass() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void ShadowPass::Ensure(int size) {
    if (size == size_ && fbo_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &texture_);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Past the edge the far plane: what the map does not see is not shadowed.
    const float far[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    // A shadow sampler now returns the outcome of "reference <= stored depth" instead of the depth
    // itself, and linear filtering can blend neighbouring outcomes into a soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so desktop GL 3.3 counts the framebuffer complete only with
    // both colour buffers set to none.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    size_ = size;
}

void ShadowPass::Draw(DrawKit& kit, const RenderFrame& frame) {
    if (frame.shadowSize <= 0) return;
    Ensure(frame.shadowSize);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so a lit surface does not
    // shadow itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    kit.BeginDepth(DrawKit::Pass::Shadow, frame.light.shadowMat);
    // Depth alone comes out the same in any order: the lone visuals first, then the
    // batches, so the driver changes program once.
    for (bool batched : {false, true})
        for (const DrawItem& it : frame.items)
            if (it.caster && (it.batch != nullptr) == batched) kit.Draw(it);
    kit.EndDepth();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace render
