#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <utility>

namespace render {

/// An RGBA texture on the GPU. Move-only; needs a current GL context for its whole life.
class GlTexture {
public:
    GlTexture() = default;
    /// Uploads `rgba` (rows top to bottom) of `width` × `height` pixels.
    GlTexture(int width, int height, const uint8_t* rgba, bool smooth = true);
    GlTexture(GlTexture&& o) noexcept { *this = std::move(o); }
    GlTexture& operator=(GlTexture&& o) noexcept {
        if (this != &o) {
            Release();
            id_ = std::exchange(o.id_, 0);
            width_ = std::exchange(o.width_, 0);
            height_ = std::exchange(o.height_, 0);
        }
        return *this;
    }
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture() { Release(); }

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    explicit operator bool() const { return id_ != 0; }

private:
    void Release() {
        if (id_) glDeleteTextures(1, &id_);
        id_ = 0;
    }
    GLuint id_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace render
