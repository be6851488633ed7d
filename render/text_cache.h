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
struct _FcConfig;
struct _FcFontSet;
struct _FcCharSet;

namespace render {

/// How lines of a text block line up.
enum class TextAlign { Left, Center, Right };

/// A stretch of text drawn with one font in one direction, in logical (reading) order.
struct TextRun {
    std::string utf8;
    int font = 0;              ///< 0 the main font, 1… the fallbacks in the order found
    bool rightToLeft = false;  ///< shaped right to left (Arabic, Hebrew, brackets among them)
    std::string script;        ///< ISO 15924 code for shaping ("Deva", "Arab"); "" to guess
};

/// Text turned into white-on-clear textures with SDL2_ttf, kept while they are used: a HUD
/// redraws the same strings every frame, and only changed strings cost a render.
///
/// A line is cut into runs of one script and one direction; FriBidi orders them as the
/// Unicode bidirectional algorithm says (an Arabic line reads from the right, its numbers
/// still left to right), and HarfBuzz, inside SDL_ttf, shapes each run and mirrors its
/// brackets. Fonts come from fontconfig: DejaVu Sans first, and for what it lacks the
/// nearest font that covers the run's characters (Lohit Devanagari for Hindi), so a Hindi
/// line's digits stay in the Hindi font. Characters no font has come out as boxes.
class TextCache {
public:
    TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    /// False when no font could be found (the log says so).
    bool ok() const { return !fontPaths_.empty(); }
    /// The fonts in use: the main one first, then the fallbacks found so far (those for
    /// Devanagari and Arabic are looked up at once, the rest when a text needs them).
    const std::vector<std::string>& fontPaths() const { return fontPaths_; }

    /// The texture of `utf8` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at '\n').
    /// Null for empty text or when the font is missing.
    const GlTexture* Get(const std::string& utf8, int pixelSize, int wrapWidth, TextAlign align);
    /// The same text as a picture (white, coverage in alpha); needs no GL context.
    RgbaImage Render(const std::string& utf8, int pixelSize, int wrapWidth, TextAlign align);
    /// `utf8` as one line (no wrapping), cut where the font, script or direction changes,
    /// the runs in the order they are drawn from left to right.
    std::vector<TextRun> Runs(const std::string& utf8, int pixelSize);
    /// Forgets textures unused for a while; call once a frame.
    void EndFrame();

    size_t size() const { return entries_.size(); }

    struct Paragraph;

private:
    _TTF_Font* Font(int index, int pixelSize);
    /// Scripts, bidi levels and fonts of one paragraph (text without '\n').
    Paragraph Analyse(const std::u32string& text);
    /// The runs of `par`'s characters [from, to) in visual order, left to right.
    std::vector<TextRun> VisualRuns(const Paragraph& par, size_t from, size_t to);
    /// The first font in fontconfig's order for `lang` that has every character of `chars`;
    /// -1 when none has them all.
    int FontCovering(const std::u32string& chars, const std::string& lang);
    /// The font `run` uses, set up for its script and direction.
    _TTF_Font* Prepare(const TextRun& run, int pixelSize);
    int Width(const TextRun& run, int pixelSize);
    RgbaImage RenderLines(const std::string& utf8, int pixelSize, int wrapWidth, TextAlign align);

    struct Entry {
        GlTexture texture;
        int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int>;
    struct Face {
        std::string path;
        int index = 0;  ///< face within a collection file
        _FcCharSet* charset = nullptr;
    };
    _FcConfig* fc_ = nullptr;
    std::map<std::string, _FcFontSet*> sorted_;  ///< fontconfig's order, per language
    std::vector<Face> faces_;                    ///< index = TextRun::font
    std::vector<std::string> fontPaths_;
    std::map<std::pair<std::string, std::u32string>, int> covering_;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;  ///< (font index, size)
    std::map<Key, Entry> entries_;
    int64_t frame_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace render
