#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/rect.h"
#include "render/gl_program.h"
#include "render/mesh.h"
#include "render/text_cache.h"

namespace eng {
class Scene;
}

namespace render {

class PictureCache;

/// Vertical placement of text inside its rect.
enum class TextVAlign { Top, Middle, Bottom };

/// Round shapes drawn without a picture: the joystick's ring and knob.
enum class UiShape { Disc, Ring };

/// Draws 2D over the 3D scene in canvas units (720 tall, scaled to the window by height):
/// rectangles, pictures, partly filled bars and text. Needs a current GL 3.3 context.
class UiRenderer {
public:
    UiRenderer(TextCache& text, PictureCache& pictures);

    bool Init(std::string& error);
    /// Starts 2D drawing over the whole `width` × `height` default framebuffer.
    void Begin(int width, int height);

    /// A rectangle of `color`, with `texture` (null: plain) showing its `uv` part
    /// (x0, y0, x1, y1; y down).
    void Fill(const eng::Rect& rect, const glm::vec4& color, const GlTexture* texture = nullptr,
              const glm::vec4& uv = {0, 0, 1, 1});
    /// `text` of `size` canvas units tall, wrapped to the rect's width, placed by the aligns.
    void Text(const eng::Rect& rect, const std::string& text, float size, const glm::vec4& color,
              TextAlign align, TextVAlign valign);
    /// A rectangle's outline, `thickness` canvas units wide.
    void Frame(const eng::Rect& rect, const glm::vec4& color, float thickness);
    /// `shape` filling the rect (an ellipse where the rect is not square), antialiased.
    void Shape(const eng::Rect& rect, const glm::vec4& color, UiShape shape);
    /// The small cross in the middle of the screen that a click taps through.
    void Crosshair(const glm::vec4& color);

    TextCache& text() { return text_; }
    PictureCache& pictures() { return pictures_; }

private:
    void Quad(glm::vec4 pixels, const glm::vec4& color, unsigned texture, const glm::vec4& uv);

    TextCache& text_;
    PictureCache& pictures_;
    struct Program {
        GlProgram program;
        GLint rect = -1, uv = -1, color = -1, screen = -1;
    };
    std::array<Program, 2> programs_;  ///< plain, pictured
    const Program* current_ = nullptr;
    Mesh quad_;
    GlTexture disc_, ring_;
    int width_ = 1, height_ = 1;
};

}  // namespace render
