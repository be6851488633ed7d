#pragma once
#include <epoxy/gl.h>

#include <string>

#include "render/gl_program.h"

namespace render {

/// The brightness setting: raises every pixel of the finished frame to a power (the gamma
/// curve), so shadows lift or deepen while black stays black and white stays white. The
/// frame is copied to a texture and drawn back through the curve. Needs a current GL context
/// for its whole life.
class GammaPass {
public:
    GammaPass() = default;
    GammaPass(const GammaPass&) = delete;
    GammaPass& operator=(const GammaPass&) = delete;
    ~GammaPass();

    bool Init(std::string& error);
    /// Applies `gamma` to the back buffer of `width` × `height` pixels; 1 does nothing.
    void Apply(float gamma, int width, int height);

private:
    GlProgram program_;
    GLuint texture_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace render
