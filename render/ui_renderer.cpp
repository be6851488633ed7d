/*
 * Turns rectangles and text in canvas units into pixel quads, each drawn from one shared mesh with
 * a few uniforms. Fill, Shape, Frame and Text scale by CanvasSpace::Scale() and end in Quad, which
 * picks the plain or the textured program; Crosshair works in pixels from the start. Init must
 * succeed before anything is drawn. Begin must run before the draws of a frame, because it sets
 * the GL state, the screen uniform and the current program that Quad relies on.
 */
#include "render/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/picture_cache.h"
#include "render/shaders.h"

namespace render {
namespace {

// A white round shape on clear, its edge a pixel soft; `inner` > 0 cuts the middle out
// (radii as fractions of the half width).
GlTexture RoundTexture(float inner) {
    constexpr int kSize = 128;
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
    const float r = kSize * 0.5f, soft = 1.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // With r = 64 the alpha is 1 up to d = 61.5 and reaches 0 at d = 63, measured from
            // texel centres.
            float a = std::clamp((r - 1.0f - d) / soft, 0.0f, 1.0f);
            // For inner = 0.86 the hole ends at 55.04 texels and the ring is opaque from 56.54.
            if (inner > 0) a *= std::clamp((d - inner * r) / soft, 0.0f, 1.0f);
            uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
            // The colour stays white even where alpha is 0, so a mix of neighbouring texels does
            // not darken the rim.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return GlTexture(kSize, kSize, px.data());
}

}  // namespace

UiRenderer::UiRenderer(TextCache& text, PictureCache& pictures)
    : text_(text), pictures_(pictures) {}

bool UiRenderer::Init(std::string& error) {
    for (int i = 0; i < 2; ++i) {
        Program& p = programs_[static_cast<size_t>(i)];
        if (!p.program.Build(
                glsl::Source({glsl::kUiVertex}).c_str(),
                glsl::Source({i ? glsl::kUiTexturedFragment : glsl::kUiPlainFragment}).c_str(),
                error))
            return false;
        p.rect = p.program.Location("uRect");
        p.uv = p.program.Location("uUv");
        p.color = p.program.Location("uColor");
        p.screen = p.program.Location("uScreen");
        p.program.Use();
        // Unit 0 matches the GL_TEXTURE0 that Quad binds its texture to.
        if (i) p.program.Set("uTex", 0);
    }
    quad_ = Mesh::Quad();
    disc_ = RoundTexture(0.0f);
    ring_ = RoundTexture(0.86f);
    return true;
}

void UiRenderer::Begin(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // Without depth testing the order of the calls alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Program& p : programs_) {
        p.program.Use();
        glUniform2f(p.screen, static_cast<float>(width_), static_cast<float>(height_));
    }
    // The loop leaves the last program in use, and current_ has to agree with that.
    current_ = &programs_[1];
}

void UiRenderer::Quad(glm::vec4 px, const glm::vec4& color, unsigned texture, const glm::vec4& uv) {
    if (px.z <= 0 || px.w <= 0 || color.w <= 0.0f) return;
    Program& p = programs_[texture ? 1 : 0];
    // The switch is skipped when current_ already matches, so code that binds another program
    // between Begin and the last Quad would make this check wrong.
    if (current_ != &p) {
        p.program.Use();
        current_ = &p;
    }
    glUniform4fv(p.rect, 1, &px.x);
    glUniform4fv(p.uv, 1, &uv.x);
    glUniform4fv(p.color, 1, &color.x);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    quad_.Draw();
}

void UiRenderer::Fill(const eng::Rect& r, const glm::vec4& color, const GlTexture* texture,
                      const glm::vec4& uv) {
    const float s = eng::CanvasSpace::Scale();
    Quad({r.x * s, r.y * s, r.w * s, r.h * s}, color, texture ? texture->id() : 0, uv);
}

void UiRenderer::Shape(const eng::Rect& r, const glm::vec4& color, UiShape shape) {
    Fill(r, color, shape == UiShape::Disc ? &disc_ : &ring_);
}

void UiRenderer::Frame(const eng::Rect& r, const glm::vec4& color, float t) {
    Fill({r.x, r.y, r.w, t}, color);
    Fill({r.x, r.y + r.h - t, r.w, t}, color);
    // The sides stop short of the top and bottom strips, so a translucent colour is not blended
    // twice in the corners. With h = 100 and t = 4 they are 92 tall; if 2 * t reaches h, Quad
    // drops them.
    Fill({r.x, r.y + t, t, r.h - 2 * t}, color);
    Fill({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

void UiRenderer::Text(const eng::Rect& r, const std::string& text, float size,
                      const glm::vec4& color, TextAlign align, TextVAlign valign) {
    const float s = eng::CanvasSpace::Scale();
    // Text is requested at its final pixel size, so the texture's width and height below are
    // already pixels and are not scaled again.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * s)));
    const int wrap = std::max(0, static_cast<int>(r.w * s));
    const GlTexture* tex = text_.Get(text, pixelSize, wrap, align);
    if (!tex) return;
    const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    const float left = r.x * s, top = r.y * s, rw = r.w * s, rh = r.h * s;
    // A 150-pixel text centred in a 200-pixel rect starts 25 pixels in; one wider than the rect
    // sticks out evenly on both sides.
    const float x = align == TextAlign::Left     ? left
                    : align == TextAlign::Center ? left + (rw - w) * 0.5f
                                                 : left + rw - w;
    const float y = valign == TextVAlign::Top      ? top
                    : valign == TextVAlign::Middle ? top + (rh - h) * 0.5f
                                                   : top + rh - h;
    // Whole pixels keep glyphs crisp.
    Quad({std::round(x), std::round(y), w, h}, color, tex->id(), {0, 0, 1, 1});
}

void UiRenderer::Crosshair(const glm::vec4& color) {
    const float cx = static_cast<float>(width_) * 0.5f, cy = static_cast<float>(height_) * 0.5f;
    // At a height of 1080 each arm is 12 pixels long and 3 thick; below 540 the length stays at 6.
    const float len = std::max(6.0f, static_cast<float>(height_) / 90.0f),
                th = std::max(2.0f, len / 4);
    Quad({cx - len, cy - th * 0.5f, len * 2, th}, color, 0, {0, 0, 1, 1});
    Quad({cx - th * 0.5f, cy - len, th, len * 2}, color, 0, {0, 0, 1, 1});
}

}  // namespace render
