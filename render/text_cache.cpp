#include "render/text_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"

namespace karanlik {
namespace {
constexpr int64_t kKeepFrames = 120;

const char* const kFontPaths[] = {
    KARANLIK_SOURCE_DIR "/content/fonts/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
// For what DejaVu Sans lacks; every one found is tried in this order.
const char* const kFallbackPaths[] = {
    "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
};

enum class Script { Neutral, Ltr, Arabic, Hebrew, Devanagari };

Script ScriptOf(uint32_t c) {
    if (c >= '0' && c <= '9') return Script::Ltr;  // numbers read left to right everywhere
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? Script::Ltr : Script::Neutral;
    if (c == 0x200C || c == 0x200D || (c >= 0x2000 && c <= 0x206F) || (c >= 0x0300 && c <= 0x036F))
        return Script::Neutral;
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
        (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF))
        return Script::Arabic;
    if (c >= 0x0590 && c <= 0x05FF) return Script::Hebrew;
    if ((c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF)) return Script::Devanagari;
    return Script::Ltr;
}

const char* ScriptCode(Script s) {
    switch (s) {
        case Script::Arabic:
            return "Arab";
        case Script::Hebrew:
            return "Hebr";
        case Script::Devanagari:
            return "Deva";
        default:
            return "";
    }
}

// Decodes one UTF-8 sequence at `i` and moves past it; a broken byte reads as U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += len;
    return cp;
}

// Copies a rendered surface's coverage into `image` at (x, y), keeping the larger coverage
// where two runs touch.
void Stamp(SDL_Surface* surface, RgbaImage& image, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return;
    for (int sy = 0; sy < rgba->h; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= image.height) continue;
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(sy) * rgba->pitch;
        for (int sx = 0; sx < rgba->w; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= image.width) continue;
            uint8_t* px = &image.pixels[(static_cast<size_t>(ty) * image.width + tx) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = std::max(px[3], row[sx * 4 + 3]);
        }
    }
    SDL_FreeSurface(rgba);
}

}  // namespace

TextCache::TextCache() {
    if (TTF_Init() != 0) {
        eng::Log::Error("text: SDL_ttf could not start: ", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    for (const char* p : kFontPaths)
        if (std::filesystem::exists(p)) {
            fontPaths_.push_back(p);
            break;
        }
    if (fontPaths_.empty()) {
        eng::Log::Error(
            "text: DejaVuSans.ttf not found (install fonts-dejavu-core); texts are not drawn");
        return;
    }
    for (const char* p : kFallbackPaths)
        if (std::filesystem::exists(p)) fontPaths_.push_back(p);
    if (fontPaths_.size() == 1)
        eng::Log::Warning(
            "text: no fallback font (install fonts-lohit-deva); Devanagari shows as boxes");
}

TextCache::~TextCache() {
    entries_.clear();
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::Font(int index, int pixelSize) {
    const auto key = std::make_pair(index, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& path = fontPaths_[static_cast<size_t>(index)];
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) eng::Log::Error("text: cannot open ", path, ": ", TTF_GetError());
    fonts_[key] = font;
    return font;
}

std::vector<TextRun> TextCache::Runs(const std::string& utf8, int pixelSize) {
    std::vector<TextRun> runs;
    if (!ok()) return runs;
    bool neutralOnly = true;  // the last run so far holds only spaces and punctuation
    Script current = Script::Neutral;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const uint32_t cp = NextCodePoint(utf8, i);
        const std::string bytes = utf8.substr(start, i - start);
        const Script script = ScriptOf(cp);
        if (script == Script::Neutral) {
            if (runs.empty()) runs.push_back({});
            runs.back().utf8 += bytes;
            continue;
        }
        // The run's font goes on while it has the character: a word is not split between
        // two fonts that both could draw it.
        int font = 0;
        const int fonts = static_cast<int>(fontPaths_.size());
        if (!runs.empty() && script == current && !neutralOnly) {
            TTF_Font* f = Font(runs.back().font, pixelSize);
            font = f && TTF_GlyphIsProvided32(f, cp) ? runs.back().font : -1;
        } else {
            font = -1;
        }
        for (int k = 0; font < 0 && k < fonts; ++k)
            if (TTF_Font* f = Font(k, pixelSize); f && TTF_GlyphIsProvided32(f, cp)) font = k;
        if (font < 0) font = 0;
        const bool rtl = script == Script::Arabic || script == Script::Hebrew;
        if (runs.empty() || (!neutralOnly && (script != current || font != runs.back().font))) {
            runs.push_back({});
        }
        TextRun& run = runs.back();
        run.utf8 += bytes;
        run.font = font;
        run.rightToLeft = rtl;
        run.script = ScriptCode(script);
        current = script;
        neutralOnly = false;
    }
    return runs;
}

TTF_Font* TextCache::Prepare(const TextRun& run, int pixelSize) {
    TTF_Font* font = Font(run.font, pixelSize);
    if (!font) return nullptr;
    // A font is shared by every run of its size: each states its own script.
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, *run.script ? run.script : "Zzzz");
    return font;
}

int TextCache::Width(const TextRun& run, int pixelSize) {
    TTF_Font* font = Prepare(run, pixelSize);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

RgbaImage TextCache::RenderLines(const std::string& utf8, int pixelSize, int wrapWidth,
                                 TextAlign align) {
    // Lines: the text's own, then wrapped between words where wider than the wrap width.
    std::vector<std::string> lines;
    size_t from = 0;
    while (from <= utf8.size()) {
        size_t nl = utf8.find('\n', from);
        if (nl == std::string::npos) nl = utf8.size();
        const std::string paragraph = utf8.substr(from, nl - from);
        from = nl + 1;
        std::string line;
        int lineWidth = 0;
        size_t w = 0;
        while (w < paragraph.size()) {
            size_t end = paragraph.find(' ', w);
            end = end == std::string::npos ? paragraph.size() : end;
            const std::string word = paragraph.substr(w, end - w);
            size_t next = end;
            while (next < paragraph.size() && paragraph[next] == ' ') ++next;
            const std::string spaces = paragraph.substr(end, next - end);
            w = next;
            int wordWidth = 0;
            for (const TextRun& r : Runs(word, pixelSize)) wordWidth += Width(r, pixelSize);
            if (wrapWidth > 0 && !line.empty() && lineWidth + wordWidth > wrapWidth) {
                while (!line.empty() && line.back() == ' ') line.pop_back();
                lines.push_back(line);
                line.clear();
                lineWidth = 0;
            }
            line += word + spaces;
            lineWidth += wordWidth;
            for (const TextRun& r : Runs(spaces, pixelSize)) lineWidth += Width(r, pixelSize);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }

    // Each line's runs rendered, placed on one baseline.
    struct Placed {
        SDL_Surface* surface;
        int ascent;
    };
    struct Line {
        std::vector<Placed> parts;
        int width = 0, ascent = 0, height = 0;
    };
    TTF_Font* main = Font(0, pixelSize);
    if (!main) return {};
    std::vector<Line> laid;
    int width = 0, height = 0;
    for (const std::string& text : lines) {
        Line line;
        line.ascent = TTF_FontAscent(main);
        int descent = -TTF_FontDescent(main);
        std::vector<TextRun> runs = Runs(text, pixelSize);
        // A line that starts in a right-to-left script is read from the right. (Leading
        // spaces and punctuation belong to the first run, so it is the first letter's.)
        if (!runs.empty() && runs.front().rightToLeft) std::reverse(runs.begin(), runs.end());
        for (const TextRun& run : runs) {
            TTF_Font* font = Prepare(run, pixelSize);
            if (!font || run.utf8.empty()) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), {255, 255, 255, 255});
            if (!s) continue;
            line.parts.push_back({s, TTF_FontAscent(font)});
            line.width += s->w;
            line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            descent = std::max(descent, -TTF_FontDescent(font));
        }
        line.height = std::max(TTF_FontLineSkip(main), line.ascent + descent);
        width = std::max(width, line.width);
        height += line.height;
        laid.push_back(std::move(line));
    }
    RgbaImage image;
    if (width > 0 && height > 0) {
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    }
    int top = 0;
    for (Line& line : laid) {
        int x = align == TextAlign::Left     ? 0
                : align == TextAlign::Center ? (width - line.width) / 2
                                             : width - line.width;
        for (const Placed& p : line.parts) {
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
    pixelSize = std::clamp(pixelSize, 4, 400);
    wrapWidth = std::max(wrapWidth, 0);
    const std::vector<TextRun> runs = Runs(utf8, pixelSize);
    const bool plain = runs.size() == 1 && runs[0].font == 0 && !*runs[0].script;
    if (!plain) return RenderLines(utf8, pixelSize, wrapWidth, align);

    // One font, left to right: SDL_ttf wraps and aligns it.
    TTF_Font* font = Prepare(runs[0], pixelSize);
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
    Key key{utf8, pixelSize, wrapWidth, static_cast<int>(align)};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    const RgbaImage image = Render(utf8, pixelSize, wrapWidth, align);
    if (image.pixels.empty()) return nullptr;
    Entry e;
    e.texture = GlTexture(image.width, image.height, image.pixels.data());
    e.lastUsed = frame_;
    auto [it, inserted] = entries_.emplace(std::move(key), std::move(e));
    return &it->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_,
                  [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace karanlik
