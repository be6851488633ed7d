#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "render/gl_texture.h"
#include "render/png_file.h"

struct _TTF_Font;

namespace karanlik {

/// How lines of a text block line up.
enum class TextAlign { Left, Center, Right };

/// A stretch of text drawn with one font in one direction.
struct TextRun {
    std::string utf8;
    int font = 0;              ///< 0 the main font, 1… the fallbacks in order
    bool rightToLeft = false;  ///< Arabic, Hebrew
    const char* script = "";   ///< ISO 15924 code for shaping ("Deva", "Arab"); "" to guess
};

/// Text turned into white-on-clear textures with SDL2_ttf, kept while they are used: a HUD
/// redraws the same strings every frame, and only changed strings cost a render. The main
/// font is DejaVu Sans; characters it lacks (Devanagari) come from a fallback font that has
/// them (Lohit Devanagari, FreeSans), shaped for their script, and right-to-left scripts
/// are laid right to left. Characters no font has come out as the main font's box.
class TextCache {
public:
    TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    /// False when no font could be opened (the log says which paths were tried).
    bool ok() const { return !fontPaths_.empty(); }
    /// The fonts in use: the main one first, then the fallbacks found.
    const std::vector<std::string>& fontPaths() const { return fontPaths_; }

    /// The texture of `utf8` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at '\n').
    /// Null for empty text or when the font is missing.
    const GlTexture* Get(const std::string& utf8, int pixelSize, int wrapWidth, TextAlign align);
    /// The same text as a picture (white, coverage in alpha); needs no GL context.
    RgbaImage Render(const std::string& utf8, int pixelSize, int wrapWidth, TextAlign align);
    /// `utf8` cut where the font or the direction changes (one line, no wrapping).
    std::vector<TextRun> Runs(const std::string& utf8, int pixelSize);
    /// Forgets textures unused for a while; call once a frame.
    void EndFrame();

    size_t size() const { return entries_.size(); }

private:
    _TTF_Font* Font(int index, int pixelSize);
    /// The font `run` uses, set up for its script and direction.
    _TTF_Font* Prepare(const TextRun& run, int pixelSize);
    int Width(const TextRun& run, int pixelSize);
    RgbaImage RenderLines(const std::string& utf8, int pixelSize, int wrapWidth, TextAlign align);

    struct Entry {
        GlTexture texture;
        int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int>;
    std::vector<std::string> fontPaths_;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;  ///< (font index, size)
    std::map<Key, Entry> entries_;
    int64_t frame_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace karanlik
