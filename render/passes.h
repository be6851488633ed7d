#pragma once
#include "render/gl_program.h"
#include "render/render_frame.h"

namespace eng {
class Scene;
}

namespace render {

class DrawKit;
class UiRenderer;

/// The passes a frame is drawn in, in order, each from the RenderFrame gathered before them:
/// the beam's shadow map, the depth pre-pass, the opaque surfaces, the see-through ones, the
/// screen pass onto the window and the UI over it. One file each.

/// The flashlight's shadow map: depth from the lamp of everything standing in its beam.
class ShadowPass {
public:
    ShadowPass() = default;
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;
    ~ShadowPass();
    /// Draws the map when `frame` has one (its shadowSize); leaves its framebuffer bound.
    void Draw(DrawKit& kit, const RenderFrame& frame);
    /// The map's depth texture, 0 before the first.
    unsigned texture() const { return texture_; }

private:
    void Ensure(int size);
    unsigned fbo_ = 0, texture_ = 0;
    int size_ = 0;
};

/// Depth first, so the costly shading after it runs once a pixel, for the nearest surface;
/// only walls, floors and the like (DrawKit::Occluder) go in it.
void DrawDepthPrePass(DrawKit& kit, const RenderFrame& frame);

/// The opaque surfaces near to far, then, when grain goes on with the scene, the background
/// where nothing was drawn.
class OpaquePass {
public:
    bool Init(std::string& error);
    void Draw(DrawKit& kit, const RenderFrame& frame);

private:
    GlProgram backdrop_;
};

/// The see-through surfaces far to near, blended over what is there.
void DrawTransparentPass(DrawKit& kit, const RenderFrame& frame);

/// The scene's own target, when it is not drawn straight into the window, and the pass that
/// puts it onto the window: through the static and glitch when the frame has them, else
/// stretched as it is.
class PostPass {
public:
    PostPass() = default;
    PostPass(const PostPass&) = delete;
    PostPass& operator=(const PostPass&) = delete;
    ~PostPass();
    bool Init(std::string& error);
    /// The framebuffer the scene is drawn into: the window's (0) for a direct frame.
    unsigned Target(const RenderFrame& frame);
    void Draw(DrawKit& kit, const RenderFrame& frame);

private:
    GlProgram program_;
    unsigned fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
    int width_ = 0, height_ = 0;
};

/// The UI over the scene: the canvas of `scene` (null: none), the simulated ad and, when
/// `crosshair`, the aim in the middle.
void DrawUiPass(UiRenderer& ui, eng::Scene* scene, int width, int height, bool crosshair);

}  // namespace render
