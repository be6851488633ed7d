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
}  // namespace

TextCache::TextCache() {
    if (TTF_Init() != 0) {
        eng::Log::Error("text: SDL_ttf could not start: ", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    for (const char* p : kFontPaths)
        if (std::filesystem::exists(p)) {
            fontPath_ = p;
            break;
        }
    if (fontPath_.empty())
        eng::Log::Error(
            "text: DejaVuSans.ttf not found (install fonts-dejavu-core); texts are not drawn");
}

TextCache::~TextCache() {
    entries_.clear();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) eng::Log::Error("text: cannot open ", fontPath_, ": ", TTF_GetError());
    fonts_[pixelSize] = font;
    return font;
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
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                               : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), {255, 255, 255, 255},
                                                           static_cast<Uint32>(wrapWidth));
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    // Rows of an SDL surface may be padded; the texture wants them tight.
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    Entry e;
    e.texture = GlTexture(rgba->w, rgba->h, pixels.data());
    e.lastUsed = frame_;
    SDL_FreeSurface(rgba);
    auto [it, inserted] = entries_.emplace(std::move(key), std::move(e));
    return &it->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(entries_,
                  [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace karanlik
