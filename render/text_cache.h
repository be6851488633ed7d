#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "render/gl_texture.h"

struct _TTF_Font;

namespace karanlik {

/// How lines of a text block line up.
enum class TextAlign { Left, Center, Right };

/// Text turned into white-on-clear textures with SDL2_ttf and DejaVu Sans, kept while they
/// are used: a HUD redraws the same strings every frame, and only changed strings cost a
/// render. Glyphs the font lacks come out as its missing-glyph box.
class TextCache {
public:
    TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    /// False when no font could be opened (the log says which paths were tried).
    bool ok() const { return !fontPath_.empty(); }

    /// The texture of `utf8` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at '\n').
    /// Null for empty text or when the font is missing.
    const GlTexture* Get(const std::string& utf8, int pixelSize, int wrapWidth, TextAlign align);
    /// Forgets textures unused for a while; call once a frame.
    void EndFrame();

    size_t size() const { return entries_.size(); }

private:
    _TTF_Font* Font(int pixelSize);

    struct Entry {
        GlTexture texture;
        int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int>;
    std::string fontPath_;
    std::map<int, _TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    int64_t frame_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace karanlik
