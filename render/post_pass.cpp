/*
 * Gives the scene an offscreen colour and depth target and brings the result to the window. Init
 * comes first, then for each frame Target before the scene is drawn and Draw after it. A direct
 * frame skips both the target and the copy. Otherwise Draw either blits the colour, scaled to the
 * window, or runs the screen shader over it.
 */
#include <epoxy/gl.h>

#include "render/draw_kit.h"
#include "render/passes.h"
#include "render/shaders.h"

namespace render {

// The names are deleted through GL, so the context must still be current here.
PostPass::~PostPass() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
}

bool PostPass::Init(std::string& error) {
    if (!program_.Build(glsl::Source({glsl::kFullscreenVertex}).c_str(),
                        glsl::Source({glsl::kHash, glsl::kFilm, glsl::kPostFragment}).c_str(),
                        error))
        return false;
    program_.Use();
    // Texture unit 0, where Draw binds the colour texture; a program keeps its uniforms between
    // uses, so once is enough.
    program_.Set("uFrame", 0);
    return true;
}

unsigned PostPass::Target(const RenderFrame& frame) {
    if (frame.direct) return 0;
    // An unchanged size reuses the target without binding it, whereas the path below leaves it
    // bound; the caller should rely on the returned name alone.
    if (frame.w == width_ && frame.h == height_ && fbo_) return fbo_;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colorTex_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.w, frame.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps, and with a single level the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, frame.w, frame.h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    width_ = frame.w;
    height_ = frame.h;
    return fbo_;
}

void PostPass::Draw(DrawKit& kit, const RenderFrame& frame) {
    if (frame.direct) return;
    if (!frame.screenPass) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Linear filtering is allowed for colour only; adding the depth bit would make the blit an
        // error.
        glBlitFramebuffer(0, 0, frame.w, frame.h, 0, 0, frame.width, frame.height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    program_.Use();
    kit.ForgetProgram();
    // Wraps every 6000 frames so the float stays small and finely stepped: frame 90 gives 1.5,
    // frame 6000 gives 0 again.
    program_.Set("uTime", static_cast<float>(frame.number % 6000) / 60.0f);
    program_.Set("uStatic", frame.stats.staticAmount);
    program_.Set("uGrain", frame.light.grain);
    program_.Set("uGrainSeed", frame.light.grainSeed);
    program_.Set("uResolution",
                 glm::vec2(static_cast<float>(frame.width), static_cast<float>(frame.height)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    kit.DrawFullscreen();
}

}  // namespace render
