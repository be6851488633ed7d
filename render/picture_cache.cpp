#include "render/picture_cache.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"
#include "render/png_file.h"

namespace karanlik {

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
    if (auto it = loaded_.find(name); it != loaded_.end())
        return it->second ? &it->second : nullptr;
    GlTexture& slot = loaded_[name];  // an empty slot remembers a miss
    if (!ValidName(name)) {
        eng::Log::Warning("picture \"", name,
                          "\" refused: only letters, digits, _ and - are allowed");
        return nullptr;
    }
    const std::filesystem::path file =
        eng::ContentRoot() / "images" / (name + ".png");
    if (!std::filesystem::exists(file)) return nullptr;  // content may name pictures it lacks
    RgbaImage image;
    std::string error;
    if (!PngFile::Read(file.string(), image, error)) {
        eng::Log::Warning("picture \"", name, "\": ", error);
        return nullptr;
    }
    slot = GlTexture(image.width, image.height, image.pixels.data());
    return &slot;
}

}  // namespace karanlik
