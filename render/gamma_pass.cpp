/*
 * Runs the brightness curve as one full-screen pass: Init builds the shader, an empty vertex array
 * and a texture without storage; Apply sizes that texture to the frame, copies the back buffer in
 * and draws it back.
 */
#include "render/gamma_pass.h"

#include <cmath>

#include "render/shaders.h"

namespace render {
GammaPass::~GammaPass() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GammaPass::Init(std::string& error) {
    if (!program_.Build(glsl::Source({glsl::kFullscreenVertex}).c_str(),
                        glsl::Source({glsl::kGammaFragment}).c_str(), error))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // GL's default minifying filter expects mipmaps, which this texture never gets, so without
    // this it would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GammaPass::Apply(float gamma, int width, int height) {
    if (std::fabs(gamma - 1.0f) < 1e-3f || width <= 0 || height <= 0 || !texture_) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Storage is reallocated only when the frame's size changes.
    if (width != width_ || height != height_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    glViewport(0, 0, width, height);
    // These tests stay off after Apply returns, so later drawing must enable what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    program_.Set("frame", 0);
    program_.Set("gamma", gamma);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace render
