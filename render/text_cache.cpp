/*
 * Turns UTF-8 text into white pictures and GL textures, mixing fonts, scripts and directions
 * within a line. Get looks for a finished texture first and on a miss calls Render, which sends
 * simple left-to-right text straight to SDL_ttf and the rest through RenderLines. Both paths start
 * from Analyse, which gives each character a script, a bidi level and a font number; VisualRuns
 * then cuts a line into runs in drawing order. Font numbers index faces_, which only grows, so a
 * number stays good for the life of the cache, and 0 is the main font. The constructor must find
 * that font before texts can be analysed.
 */
#include "render/text_cache.h"

#include <SDL2/SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/content_root.h"

namespace render {
namespace {
// Counted in calls to EndFrame, not in time.
constexpr int64_t kKeepFrames = 120;
#ifndef __EMSCRIPTEN__
// Only a preference: fontconfig offers its nearest match when this family is absent, and the
// constructor then logs a warning.
constexpr const char* kMainFamily = "DejaVu Sans";
#endif

// Decodes one UTF-8 sequence at `i` and moves past it; a broken byte reads as U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The lead byte's high bits give the length. For C3 A9, 0xC3 >> 5 is 6, so the length is 2.
    // Zero marks a byte that cannot start a sequence, such as a stray continuation byte.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length is checked before the later bytes are read, so a sequence cut off by the end of
    // the string reads as U+FFFD.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Strips the length bits from the lead byte; the loop then adds six bits per byte. C3 A9
    // starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Moves one byte only, so what follows the broken lead is still read: E2 41 42 gives
            // U+FFFD, then A, then B.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += len;
    return cp;
}

std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) out += static_cast<char32_t>(NextCodePoint(utf8, i));
    return out;
}

// The reverse of Decode, used to hand pieces of a paragraph back to SDL_ttf, which takes UTF-8.
// U+0915 falls in the three-byte case and becomes E0 A4 95.
std::string Encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// True for characters that name no writing system of their own. Analyse gives them a neighbour's
// script; in text without letters they stay common.
bool Shared(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Scripts HarfBuzz shapes well by guessing are left unnamed.
std::string ScriptCode(hb_script_t s) {
    if (Shared(s) || s == HB_SCRIPT_LATIN || s == HB_SCRIPT_CYRILLIC || s == HB_SCRIPT_GREEK)
        return "";
    // hb_tag_to_string writes four characters and no terminator, so the zeroed fifth byte ends the
    // string.
    char tag[5] = {};
    hb_tag_to_string(hb_script_to_iso15924_tag(s), tag);
    return tag;
}

// The language fontconfig weighs when several fonts cover a script, for the scripts the game
// is translated into.
std::string LanguageOf(hb_script_t s) {
    switch (s) {
        case HB_SCRIPT_DEVANAGARI:
            return "hi";
        case HB_SCRIPT_ARABIC:
            return "ar";
        case HB_SCRIPT_HEBREW:
            return "he";
        // An empty answer makes the font search run with no language preference.
        default:
            return "";
    }
}

#ifdef __EMSCRIPTEN__
// The fonts packed into the page's data (by the browser build), and the language each is for.
struct WebFont {
    const char* path;
    const char* lang;
};
// The order matters: the constructor fills faces_ from this table, so a position here is also the
// font number, and FontCovering reads the language by that number. The main font must stay first.
constexpr WebFont kWebFonts[] = {{"/fonts/DejaVuSans.ttf", ""},
                                 {"/fonts/NotoSansDevanagari-Regular.ttf", "hi"},
                                 {"/fonts/NotoSansArabic-Regular.ttf", "ar"}};
// The size a font is opened at to ask which characters it has.
constexpr int kProbeSize = 16;
#endif

// Copies a rendered surface's coverage into `image` at (x, y), keeping the larger coverage
// where two runs touch.
void Stamp(SDL_Surface* surface, RgbaImage& image, int x, int y) {
    // On a little-endian machine this format lays the bytes out as R, G, B, A, so byte 3 of a
    // pixel is its coverage.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return;
    for (int sy = 0; sy < rgba->h; ++sy) {
        const int ty = y + sy;
        // Rows and columns outside the picture are skipped, so a run placed partly off the edge is
        // clipped.
        if (ty < 0 || ty >= image.height) continue;
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(sy) * rgba->pitch;
        for (int sx = 0; sx < rgba->w; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= image.width) continue;
            uint8_t* px = &image.pixels[(static_cast<size_t>(ty) * image.width + tx) * 4];
            // Colour is white even where coverage is 0; only alpha carries the shape. Taking the
            // larger alpha keeps 200 where a neighbour's edge adds 90, instead of wiping it out.
            px[0] = px[1] = px[2] = 255;
            px[3] = std::max(px[3], row[sx * 4 + 3]);
        }
    }
    SDL_FreeSurface(rgba);
}

}  // namespace

/// Per character of a paragraph: its resolved script, bidi level and font.
struct TextCache::Paragraph {
    // The vectors below run parallel to this text, one element per code point, so one index serves
    // them all.
    std::u32string text;
    std::vector<hb_script_t> scripts;
    // Kept after Analyse because fribidi_reorder_line needs the types again for each line.
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    std::vector<int> fonts;
    FriBidiParType base = FRIBIDI_PAR_LTR;
};

TextCache::TextCache() {
    if (TTF_Init() != 0) {
        eng::Log::Error("text: SDL_ttf could not start: ", TTF_GetError());
        return;
    }
    // Set only after a successful start, so the destructor pairs TTF_Quit with it.
    ttfStarted_ = true;
#ifdef __EMSCRIPTEN__
    // The page brings its fonts: DejaVu Sans first, then one per script it lacks.
    for (const WebFont& f : kWebFonts) {
        // No character set is stored here; coverage is asked of the opened font instead.
        faces_.push_back({f.path, 0, nullptr});
        fontPaths_.push_back(f.path);
    }
    if (FontCovering(U"A", "") < 0) {
        eng::Log::Error("text: the page's fonts did not load; texts are not drawn");
        return;
    }
#else
    // This configuration belongs to the cache and is released in the destructor.
    fc_ = FcInitLoadConfigAndFonts();
    if (!fc_) {
        eng::Log::Error("text: fontconfig could not start; texts are not drawn");
        return;
    }
    // A game installed for a system without DejaVu Sans may bring a copy beside its content.
    const std::filesystem::path ownFonts = eng::ContentRoot().parent_path() / "fonts";
    // The error_code form makes a missing folder a plain false instead of an exception. The folder
    // has to be added before the first FontCovering call, because the sorted font lists made there
    // are kept.
    if (std::error_code ec; std::filesystem::is_directory(ownFonts, ec))
        FcConfigAppFontAddDir(fc_, reinterpret_cast<const FcChar8*>(ownFonts.c_str()));
    // This first lookup also registers the main font: the font found for "A" becomes faces_[0],
    // the number the rest of the code falls back to.
    if (FontCovering(U"A", "") < 0 || faces_.empty()) {
        eng::Log::Error("text: no font found (scripts/deps.sh installs them); texts are not drawn");
        return;
    }
    if (fontPaths_[0].find("DejaVuSans") == std::string::npos)
        eng::Log::Warning("text: DejaVu Sans not found (install fonts-dejavu-core); using ",
                          fontPaths_[0]);
#endif
    // The scripts of the game's own languages, looked up now so a missing font shows at once.
    if (FontCovering(U"क", "hi") < 0)
        eng::Log::Warning(
            "text: no Devanagari font (install fonts-lohit-deva); Hindi shows as boxes");
    // A failure here is only a warning: Analyse sends characters without a font to font 0.
    if (FontCovering(U"ع", "ar") < 0)
        eng::Log::Warning(
            "text: no Arabic font (install fonts-dejavu-core); Arabic shows as boxes");
}

TextCache::~TextCache() {
    entries_.clear();
    // Fonts have to be closed before TTF_Quit. A null entry records a font that could not be
    // opened.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
#ifndef __EMSCRIPTEN__
    // Each desktop face holds its own reference to a character set, taken with FcCharSetCopy, and
    // gives it back here.
    for (Face& f : faces_) FcCharSetDestroy(f.charset);
    for (auto& [lang, set] : sorted_) FcFontSetDestroy(set);
    if (fc_) FcConfigDestroy(fc_);
#endif
}

#ifdef __EMSCRIPTEN__
// The page's fonts in their fixed order, a font made for the text's language before the rest.
int TextCache::FontCovering(const std::u32string& chars, const std::string& lang) {
    if (faces_.empty()) return -1;
    const auto key = std::make_pair(lang, chars);
    if (auto it = covering_.find(key); it != covering_.end()) return it->second;
    int found = -1;
    // The first pass tries only fonts marked for the language, the second the others. For "hi" the
    // order of tests is font 1, then 0 and 2; with no language the first pass takes nothing and
    // the second goes 0, 1, 2.
    for (int pass = 0; pass < 2 && found < 0; ++pass)
        for (size_t k = 0; k < faces_.size() && found < 0; ++k) {
            if ((pass == 0) != (!lang.empty() && lang == kWebFonts[k].lang)) continue;
            TTF_Font* font = Font(static_cast<int>(k), kProbeSize);
            if (font && std::all_of(chars.begin(), chars.end(), [&](char32_t c) {
                    return c == U' ' || TTF_GlyphIsProvided32(font, c);
                }))
                found = static_cast<int>(k);
        }
    // A miss is remembered as -1 too, so the fonts are not searched again for the same characters.
    covering_[key] = found;
    return found;
}
#else

// Walks fontconfig's sorted list for the language and takes the first outline font with all the
// characters. A font gets its number in faces_ when it is first chosen, and the answer, found or
// not, is remembered by language and characters.
int TextCache::FontCovering(const std::u32string& chars, const std::string& lang) {
    if (!fc_) return -1;
    const auto key = std::make_pair(lang, chars);
    if (auto it = covering_.find(key); it != covering_.end()) return it->second;
    // A reference into the map, so the list assigned below is stored for later calls. Sorting the
    // system's fonts is done once per language unless it yields no list.
    FcFontSet*& sorted = sorted_[lang];
    if (!sorted) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kMainFamily));
        if (!lang.empty())
            FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        // Both substitutions have to come before the sort: they apply the user's font rules and
        // fill in the values the pattern leaves open.
        FcConfigSubstitute(fc_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultMatch;
        // FcFalse turns trimming off, so fonts that add no new characters stay in the list. A
        // stretch needs one font with all its characters, even if earlier fonts cover them between
        // them.
        sorted = FcFontSort(fc_, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
    }
    int found = -1;
    for (int k = 0; sorted && found < 0 && k < sorted->nfont; ++k) {
        FcPattern* font = sorted->fonts[k];
        FcCharSet* charset = nullptr;
        FcChar8* file = nullptr;
        FcBool outline = FcFalse;
        int index = 0;
        // The character set and file name still belong to the pattern, so both are copied before
        // being kept in faces_. A font that lacks either is passed over.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // Spaces and marks a font lacks are drawn by the shaper anyway; letters decide.
        const bool covers = std::all_of(chars.begin(), chars.end(), [&](char32_t c) {
            return c == U' ' || FcCharSetHasChar(charset, c);
        });
        if (!covers) continue;
        const std::string path = reinterpret_cast<const char*>(file);
        // The same font can turn up in the lists of several languages. Matching path and
        // collection index gives it one number, so runs are not split between two copies of it.
        for (size_t f = 0; f < faces_.size() && found < 0; ++f)
            if (faces_[f].path == path && faces_[f].index == index) found = static_cast<int>(f);
        if (found < 0) {
            faces_.push_back({path, index, FcCharSetCopy(charset)});
            fontPaths_.push_back(path);
            found = static_cast<int>(faces_.size()) - 1;
        }
    }
    covering_[key] = found;
    return found;
}
#endif

// Opens a font at a size on first use and keeps it. A failure is kept as null, so it is logged
// once per font and size, and callers must check the result. The index must come from faces_.
TTF_Font* TextCache::Font(int index, int pixelSize) {
    const auto key = std::make_pair(index, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const Face& face = faces_[static_cast<size_t>(index)];
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) eng::Log::Error("text: cannot open ", face.path, ": ", TTF_GetError());
    fonts_[key] = font;
    return font;
}

// Works in three steps: bidi levels, then scripts, then fonts, which are chosen per stretch of one
// script. Callers check ok() first, because the font step needs at least font 0.
TextCache::Paragraph TextCache::Analyse(const std::u32string& text) {
    Paragraph par;
    par.text = text;
    const size_t n = text.size();
    const auto len = static_cast<FriBidiStrIndex>(n);
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());

    // Directions: the paragraph takes the direction of its first strong letter.
    par.types.resize(n);
    std::vector<FriBidiBracketType> brackets(n);
    par.levels.assign(n, 0);
    // Starting from a neutral direction lets FriBidi choose the direction from the text and write
    // it back to base.
    par.base = FRIBIDI_PAR_ON;
    fribidi_get_bidi_types(chars, len, par.types.data());
    fribidi_get_bracket_types(chars, len, par.types.data(), brackets.data());
    // A result of 0 means FriBidi failed; the paragraph is then treated as plain left-to-right at
    // level 0.
    if (n > 0 && fribidi_get_par_embedding_levels_ex(par.types.data(), brackets.data(), len,
                                                     &par.base, par.levels.data()) == 0) {
        par.levels.assign(n, 0);
        par.base = FRIBIDI_PAR_LTR;
    }

    // Scripts: spaces, digits and punctuation belong to the letters before them (or, at the
    // start, to the first letters after them).
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    par.scripts.resize(n);
    for (size_t i = 0; i < n; ++i) par.scripts[i] = hb_unicode_script(unicode, text[i]);
    // The forward pass hands each script on to the shared characters after it. In "12 क" the
    // digits and the space come before any letter and stay common, until the backward pass gives
    // them Devanagari.
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < n; ++i) {
        if (Shared(par.scripts[i]))
            par.scripts[i] = last;
        else
            last = par.scripts[i];
    }
    last = HB_SCRIPT_COMMON;
    for (size_t i = n; i-- > 0;) {
        if (Shared(par.scripts[i]))
            par.scripts[i] = last;
        else
            last = par.scripts[i];
    }

    // Fonts: one for each stretch of one script when a font has all of its characters, so
    // a word and its numbers look alike; else, character by character, the font in use goes
    // on while it has the character.
    par.fonts.assign(n, 0);
    for (size_t from = 0; from < n;) {
        size_t to = from;
        while (to < n && par.scripts[to] == par.scripts[from]) ++to;
        const std::string lang = LanguageOf(par.scripts[from]);
        const std::u32string stretch = text.substr(from, to - from);
        // One font for the whole stretch is tried first. The character-by-character way is used
        // only when no single font has it all.
        if (const int font = FontCovering(stretch, lang); font >= 0) {
            std::fill(par.fonts.begin() + from, par.fonts.begin() + to, font);
        } else {
            int current = -1;
            for (size_t i = from; i < to; ++i) {
                const char32_t c = text[i];
#ifdef __EMSCRIPTEN__
                const bool keeps = current >= 0 && (c == U' ' || TTF_GlyphIsProvided32(
                                                                     Font(current, kProbeSize), c));
#else
                const bool keeps =
                    current >= 0 && (c == U' ' || FcCharSetHasChar(faces_[current].charset, c));
#endif
                // With no font for the character, -1 becomes 0 and the main font draws its box.
                if (!keeps) current = std::max(FontCovering(std::u32string(1, c), lang), 0);
                par.fonts[i] = current;
            }
        }
        from = to;
    }
    return par;
}

// FriBidi works out the drawing order for the one line, and neighbours in that order are gathered
// into runs. The text inside a run stays in reading order; a right-to-left run is marked so that
// HarfBuzz turns it round.
std::vector<TextRun> TextCache::VisualRuns(const Paragraph& par, size_t from, size_t to) {
    std::vector<TextRun> runs;
    if (from >= to) return runs;
    std::vector<FriBidiLevel> levels = par.levels;  // the line's trailing spaces get reset
    std::vector<FriBidiStrIndex> map(par.text.size());
    // Starts as the identity. After reordering, map[v] is the text position of the character drawn
    // at place v.
    for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<FriBidiStrIndex>(i);
    const FriBidiLevel reordered = fribidi_reorder_line(
        0, par.types.data(), static_cast<FriBidiStrIndex>(to - from),
        static_cast<FriBidiStrIndex>(from), par.base, levels.data(), nullptr, map.data());
    if (reordered == 0)  // out of memory: the line stays in reading order
        for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<FriBidiStrIndex>(i);
    // Neighbours in the drawn order make one run while they are neighbours in the text too,
    // in the run's direction, and share level, script and font.
    size_t lo = 0, hi = 0;
    bool open = false;
    const auto close = [&] {
        // Does nothing while no run is open, which covers the first character of a line. Otherwise
        // lo to hi is an unbroken stretch of the text, since only adjacent characters join.
        if (!open) return;
        TextRun run;
        run.utf8 = Encode(std::u32string_view(par.text).substr(lo, hi - lo + 1));
        run.font = par.fonts[lo];
        // Odd bidi levels run right to left, even ones left to right.
        run.rightToLeft = levels[lo] % 2 == 1;
        run.script = ScriptCode(par.scripts[lo]);
        runs.push_back(std::move(run));
        open = false;
    };
    size_t previous = 0;
    for (size_t v = from; v < to; ++v) {
        const auto l = static_cast<size_t>(map[v]);
        const bool rtl = levels[l] % 2 == 1;
        // Going right to left, text positions fall as the drawing place rises. Three Arabic
        // letters at 0 to 2 arrive as 2, 1, 0: each joins because l + 1 equals the previous one,
        // and lo ends at 0 with hi at 2.
        const bool joins =
            open && levels[l] == levels[previous] && par.scripts[l] == par.scripts[previous] &&
            par.fonts[l] == par.fonts[previous] && (rtl ? l + 1 == previous : l == previous + 1);
        if (!joins) {
            close();
            lo = hi = l;
            open = true;
        } else {
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
        previous = l;
    }
    // The last run has no following character to close it.
    close();
    return runs;
}

std::vector<TextRun> TextCache::Runs(const std::string& utf8, int pixelSize) {
    (void)pixelSize;  // fonts are chosen by what they cover, whatever the size
    if (!ok()) return {};
    const Paragraph par = Analyse(Decode(utf8));
    return VisualRuns(par, 0, par.text.size());
}

// Direction and script stay set on the shared font, so this must be called for a run just before
// that run is measured or drawn.
TTF_Font* TextCache::Prepare(const TextRun& run, int pixelSize) {
    TTF_Font* font = Font(run.font, pixelSize);
    if (!font) return nullptr;
    // A font is shared by every run of its size: each states its own script.
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    // "Zzzz" is the ISO 15924 code for an unknown script; it replaces whatever script an earlier
    // run left on the font.
    TTF_SetFontScriptName(font, run.script.empty() ? "Zzzz" : run.script.c_str());
    return font;
}

int TextCache::Width(const TextRun& run, int pixelSize) {
    TTF_Font* font = Prepare(run, pixelSize);
    int w = 0, h = 0;
    // A run that cannot be measured counts as having no width.
    if (!font || TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

RgbaImage TextCache::RenderLines(const std::string& utf8, int pixelSize, int wrapWidth,
                                 TextAlign align) {
    // The width of characters [a, b) of a paragraph, measured piece by piece in reading order.
    const auto measure = [&](const Paragraph& par, size_t a, size_t b) {
        int width = 0;
        // Pieces break where font, script or level changes, as in VisualRuns, because one call to
        // SDL_ttf takes one of each.
        for (size_t from = a; from < b;) {
            size_t to = from + 1;
            while (to < b && par.fonts[to] == par.fonts[from] &&
                   par.scripts[to] == par.scripts[from] && par.levels[to] == par.levels[from])
                ++to;
            TextRun piece;
            piece.utf8 = Encode(std::u32string_view(par.text).substr(from, to - from));
            piece.font = par.fonts[from];
            piece.rightToLeft = par.levels[from] % 2 == 1;
            piece.script = ScriptCode(par.scripts[from]);
            width += Width(piece, pixelSize);
            from = to;
        }
        return width;
    };

    // Lines: the text's own, then wrapped between words where wider than the wrap width. A
    // line is cut in reading order and only then put in drawing order.
    struct Placed {
        // Owned by the line until the stamping loop at the end frees it.
        SDL_Surface* surface;
        int ascent;
    };
    struct Line {
        std::vector<Placed> parts;
        int width = 0, ascent = 0, height = 0;
    };
    // The main font sets the least height of a line, so empty lines take up room too.
    TTF_Font* main = Font(0, pixelSize);
    if (!main) return {};
    std::vector<Line> laid;
    int width = 0, height = 0;
    const std::u32string all = Decode(utf8);
    size_t start = 0;
    // The test is <= so that a closing newline makes one more, empty line: for "a\n" the second
    // round starts at 2, the size of the text.
    while (start <= all.size()) {
        size_t nl = all.find(U'\n', start);
        if (nl == std::u32string::npos) nl = all.size();
        const Paragraph par = Analyse(all.substr(start, nl - start));
        start = nl + 1;
        const size_t n = par.text.size();
        std::vector<std::pair<size_t, size_t>> lines;
        size_t lineFrom = 0, lineTo = 0;  // lineTo: end of the last word on the line
        int lineWidth = 0;
        for (size_t w = 0; w < n;) {
            size_t end = w;
            while (end < n && par.text[end] != U' ') ++end;
            size_t next = end;
            while (next < n && par.text[next] == U' ') ++next;
            const int wordWidth = measure(par, w, end);
            // With a wrap width of 100, a line at 70 including its last space and a word of 40
            // make 110, so the word starts a new line. The test on lineTo leaves a single word
            // that is too wide alone on its line, uncut. Width 0 turns wrapping off.
            if (wrapWidth > 0 && lineTo > lineFrom && lineWidth + wordWidth > wrapWidth) {
                lines.emplace_back(lineFrom, lineTo);
                lineFrom = w;
                lineWidth = 0;
            }
            // The line ends at its last word, so spaces at a break are not drawn; their width
            // still counts towards the next word's test.
            lineTo = end;
            lineWidth += wordWidth + measure(par, end, next);
            w = next;
        }
        // Also runs for an empty paragraph, where the range (0, 0) becomes a blank line.
        lines.emplace_back(lineFrom, lineTo);

        for (auto [from, to] : lines) {
            Line line;
            line.ascent = TTF_FontAscent(main);
            // SDL_ttf gives the descent as a negative number, so it is turned positive here.
            int descent = -TTF_FontDescent(main);
            for (const TextRun& run : VisualRuns(par, from, to)) {
                TTF_Font* font = Prepare(run, pixelSize);
                if (!font || run.utf8.empty()) continue;
                SDL_Surface* s =
                    TTF_RenderUTF8_Blended(font, run.utf8.c_str(), {255, 255, 255, 255});
                if (!s) continue;
                line.parts.push_back({s, TTF_FontAscent(font)});
                line.width += s->w;
                line.ascent = std::max(line.ascent, TTF_FontAscent(font));
                descent = std::max(descent, -TTF_FontDescent(font));
            }
            // Tall fallback fonts can push a line past the main font's spacing: ascent 15 and
            // descent 4 against a line skip of 18 give 19.
            line.height = std::max(TTF_FontLineSkip(main), line.ascent + descent);
            width = std::max(width, line.width);
            height += line.height;
            laid.push_back(std::move(line));
        }
    }
    RgbaImage image;
    // When there is nothing to draw the picture stays empty, but the loop below still runs to free
    // any surfaces.
    if (width > 0 && height > 0) {
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    }
    int top = 0;
    for (Line& line : laid) {
        // In a picture 200 wide, a line of 120 starts at 0, 40 or 80 for left, centre and right.
        int x = align == TextAlign::Left     ? 0
                : align == TextAlign::Center ? (width - line.width) / 2
                                             : width - line.width;
        for (const Placed& p : line.parts) {
            // Lines runs up on one baseline: a font with ascent 15 on a line with ascent 20 is
            // placed 5 pixels lower.
            if (!image.pixels.empty()) Stamp(p.surface, image, x, top + line.ascent - p.ascent);
            x += p.surface->w;
            SDL_FreeSurface(p.surface);
        }
        top += line.height;
    }
    return image;
}

RgbaImage TextCache::Render(const std::string& utf8, int pixelSize, int wrapWidth,
                            TextAlign align) {
    if (utf8.empty() || !ok()) return {};
    // Get limits these values as well, but Render can also be called directly.
    pixelSize = std::clamp(pixelSize, 4, 400);
    wrapWidth = std::max(wrapWidth, 0);
    // Left-to-right text in the main font alone, of a script HarfBuzz guesses: SDL_ttf wraps
    // and aligns it.
    const Paragraph par = Analyse(Decode(utf8));
    bool plain = true;
    // One character with another font, a level above 0 or a named script is enough to send the
    // whole text to RenderLines.
    for (size_t i = 0; plain && i < par.text.size(); ++i)
        plain = par.fonts[i] == 0 && par.levels[i] == 0 && ScriptCode(par.scripts[i]).empty();
    if (!plain) return RenderLines(utf8, pixelSize, wrapWidth, align);

    // The defaults of an empty run, font 0, left to right and no script, are just what the test
    // above has established.
    TextRun run;
    TTF_Font* font = Prepare(run, pixelSize);
    if (!font) return {};
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                               : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), {255, 255, 255, 255},
                                                           static_cast<Uint32>(wrapWidth));
    if (!rendered) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return {};
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    // Rows of an SDL surface may be padded; the picture wants them tight.
    image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

const GlTexture* TextCache::Get(const std::string& utf8, int pixelSize, int wrapWidth,
                                TextAlign align) {
    if (utf8.empty() || !ok()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    wrapWidth = std::max(wrapWidth, 0);
    // Built from the limited values, so sizes 400 and 500 share one texture.
    Key key{utf8, pixelSize, wrapWidth, static_cast<int>(align)};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    const RgbaImage image = Render(utf8, pixelSize, wrapWidth, align);
    // Nothing is stored for a failed render, so the next call with the same text tries again.
    if (image.pixels.empty()) return nullptr;
    Entry e;
    e.texture = GlTexture(image.width, image.height, image.pixels.data());
    e.lastUsed = frame_;
    auto [it, inserted] = entries_.emplace(std::move(key), std::move(e));
    // A std::map does not move its elements, so the pointer stays good until EndFrame drops the
    // entry or the cache is destroyed. Callers should ask again each frame, which also keeps the
    // entry in use.
    return &it->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    // A texture last used at frame 10 is still kept when the count reaches 130 and goes at 131,
    // the first difference above 120.
    std::erase_if(entries_,
                  [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace render
