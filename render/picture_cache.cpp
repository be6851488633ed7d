/*
 * Looks a picture up once by name and keeps the texture for later calls. Get tries what it already
 * holds, then a PNG under the content folder, then a picture made in code. A level card with
 * neither a file nor a cached copy waits in pending_, answered with one dark texel, until Fulfil
 * brings its pixels or an empty image. Textures are made inside these calls, so they need a
 * current GL context.
 */
#include "render/picture_cache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"
#include "render/icon_image.h"
#include "render/level_cards.h"
#include "render/png_file.h"

namespace render {

bool PictureCache::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    return true;
}

const GlTexture* PictureCache::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    // A waiting name has no slot in loaded_, so without this test it would go through the disk
    // checks again and be queued a second time.
    if (std::find(pending_.begin(), pending_.end(), name) != pending_.end()) return StandIn();
    if (auto it = loaded_.find(name); it != loaded_.end())
        return it->second ? &it->second : nullptr;
    loaded_[name];  // an empty slot remembers a miss
    if (!ValidName(name)) {
        eng::Log::Warning("picture \"", name,
                          "\" refused: only letters, digits, _ and - are allowed");
        return nullptr;
    }
    const std::filesystem::path file = eng::ContentRoot() / "images" / (name + ".png");
    RgbaImage image;
    // A file in the images folder wins over the drawn card, and a cached card is tried before any
    // waiting starts.
    if (const std::string scene = LevelCards::SceneOf(name);
        !scene.empty() && !std::filesystem::exists(file)) {
        if (LevelCards::ReadCached(scene, image)) return &Put(name, image);
        // An empty slot stands for a known miss, so a waiting name is kept in pending_ alone.
        loaded_.erase(name);
        pending_.push_back(name);
        return StandIn();
    }
    if (std::filesystem::exists(file)) {
        std::string error;
        if (!PngFile::Read(file.string(), image, error)) {
            eng::Log::Warning("picture \"", name, "\": ", error);
            return nullptr;
        }
    } else {
        image = IconImage::Make(name);
        if (image.pixels.empty()) return nullptr;  // content may name pictures it lacks
    }
    return &Put(name, image);
}

const GlTexture& PictureCache::Put(const std::string& name, const RgbaImage& image) {
    // References into a std::map survive later insertions, which lets Get hand out the slot's
    // address.
    GlTexture& slot = loaded_[name];
    slot = GlTexture(image.width, image.height, image.pixels.data());
    // Pictures are drawn smaller than made (an icon at 40 units, a card on a small window):
    // mipmaps keep them from shimmering.
    glBindTexture(GL_TEXTURE_2D, slot.id());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return slot;
}

void PictureCache::Fulfil(const std::string& name, const RgbaImage& image) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), name), pending_.end());
    if (!image.pixels.empty())
        Put(name, image);
    else
        loaded_[name];  // drawn as a plain rectangle from now on
}

const GlTexture* PictureCache::StandIn() {
    if (!standIn_) {
        const uint8_t dark[4] = {14, 12, 14, 255};
        standIn_ = GlTexture(1, 1, dark);
    }
    return &standIn_;
}

}  // namespace render
