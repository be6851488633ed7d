/*
 * Draws a picture of a level and keeps it as a PNG whose name carries a hash of the scene file.
 * SceneOf gets the scene from a picture name, ReadCached looks for a kept card, and Render draws a
 * new one, stores it and returns it. Both sides find the file through CachePath, so an edited
 * scene leads to a new name and the old card is no longer found. Render draws with OpenGL and
 * reads the back buffer, so it needs a current context.
 */
#include "render/level_cards.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>

#include "engine/core/camera.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"
#include "engine/core/scene.h"
#include "engine/platform/content_root.h"
#include "engine/platform/data_dir.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/visual.h"
#include "render/picture_cache.h"
#include "render/scene_renderer.h"

namespace render {
namespace {

constexpr std::string_view kPrefix = "level_";
// Changes when cards are drawn differently, so cards kept by an older game are drawn again.
constexpr std::string_view kCardVersion = "card-1";

std::filesystem::path SceneFile(const std::string& scene) {
    return eng::ContentRoot() / "scenes" / (scene + ".json");
}

// A scene file is hashed whole: one no larger than the loader reads.
constexpr uintmax_t kMostSceneBytes = 64u << 20;

bool ReadBytes(const std::filesystem::path& file, std::string& out) {
    std::string error;
    return eng::SafeFile::ReadAll(file, out, error, kMostSceneBytes);
}

// Drops the kept cards of `scene` that belong to older versions of its file.
void ForgetOlder(const std::filesystem::path& dir, const std::string& scene,
                 const std::filesystem::path& keep) {
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // For scene "cave", "cave-<hash>.png" matches and is removed. "cave-deep-<hash>.png"
        // starts the same way but has a further dash, so it belongs to scene "cave-deep" and
        // stays.
        const std::string name = entry.path().filename().string();
        if (entry.path() != keep && name.rfind(scene + "-", 0) == 0 &&
            entry.path().extension() == ".png" &&
            name.find('-', scene.size() + 1) == std::string::npos)
            std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace

std::string LevelCards::SceneOf(const std::string& pictureName) {
    // Searching back from position 0 can match just at the start. The bare prefix "level_" names
    // no scene and gives "" too.
    if (pictureName.size() <= kPrefix.size() || pictureName.rfind(kPrefix, 0) != 0) return "";
    return pictureName.substr(kPrefix.size());
}

std::filesystem::path LevelCards::CachePath(const std::string& scene) {
    const std::filesystem::path& data = eng::DataDir::Current();
    std::string bytes;
    // The order matters: the name is checked before it becomes part of a path to read.
    if (data.empty() || !PictureCache::ValidName(scene) || !ReadBytes(SceneFile(scene), bytes))
        return {};
    // Sixteen hex digits and the terminating zero.
    char hash[17];
    // The version and the file's bytes go into one hash, so a change in either gives the card
    // another file name.
    std::snprintf(
        hash, sizeof hash, "%016llx",
        static_cast<unsigned long long>(eng::Fnv1a64().Text(kCardVersion).Text(bytes).value));
    return data / "cards" / (scene + "-" + hash + ".png");
}

bool LevelCards::ReadCached(const std::string& scene, RgbaImage& out) {
    const std::filesystem::path file = CachePath(scene);
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return false;
    std::string error;
    if (PngFile::Read(file.string(), out, error, kSize, eng::DataDir::Current())) return true;
    // An unreadable card counts as no card: the caller gets false and can call Render, which
    // writes the same path again.
    eng::Log::Warning("level card ", file.string(), ": ", error, "; drawing it again");
    return false;
}

RgbaImage LevelCards::Render(const std::string& sceneName, SceneRenderer& renderer, int side) {
    if (!PictureCache::ValidName(sceneName) || side <= 0) return {};
    eng::SceneLoader loader(eng::ContentRoot());
    std::unique_ptr<eng::Scene> scene = loader.LoadScene(sceneName);
    // As the game does: a value clamped into its range draws as it plays.
    for (const eng::LoadProblem& p : loader.problems())
        if (!p.checkOnly && !p.corrected) {
            eng::Log::Warning("level card of \"", sceneName, "\": ", p.Line());
            return {};
        }
    // A scene that did not load takes the same way out as one without a camera.
    eng::Camera* camera = scene ? eng::Camera::Main(*scene) : nullptr;
    if (!camera) {
        eng::Log::Warning("level card: scene \"", sceneName, "\" has no camera to look through");
        return {};
    }
    // Just the place and direction come from CardView; the lens stays the level camera's own.
    if (eng::Object* view = scene->Find("/CardView")) {
        camera->transform().SetPosition(view->transform.position());
        camera->transform().SetRotation(view->transform.rotation());
    }
    // The flashlight on and fully charged, whatever the running game's battery says.
    for (eng::Visual* v : *scene->ComponentsOfType<eng::Visual>()) {
        if (v->kind != eng::Visual::Kind::Light || v->style != "flashlight") continue;
        v->charge.clear();
        // An object shows only if all its parents are active too, so the whole chain is switched
        // on.
        for (eng::Object* o = &v->object(); o; o = o->parent()) o->SetActive(true);
    }

    renderer.SetQuality(3);
    renderer.Render(scene.get(), side, side);
    RgbaImage image;
    image.width = image.height = side;
    image.pixels.resize(static_cast<size_t>(side) * side * 4);
    std::vector<uint8_t> rows(image.pixels.size());
    // Rows come without padding, as the stride of side × 4 bytes below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(side) * 4;
    // At side 320, picture row 0 is GL row 319.
    for (int y = 0; y < side; ++y)  // GL's rows run bottom to top
        std::copy_n(rows.data() + static_cast<size_t>(side - 1 - y) * stride, stride,
                    image.pixels.data() + static_cast<size_t>(y) * stride);
    // A card is small and sits on a dark page: its shadows are lifted a little so the
    // level reads at a glance.
    uint8_t lift[256];
    // An exponent below 1 raises the middle and keeps both ends: 0 stays 0, 64 becomes 84, 255
    // stays 255.
    for (int v = 0; v < 256; ++v)
        lift[v] = static_cast<uint8_t>(std::lround(255.0 * std::pow(v / 255.0, 0.8)));
    // Each fourth byte is alpha, set to opaque whatever the frame buffer held.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = i % 4 == 3 ? 255 : lift[image.pixels[i]];

    const std::filesystem::path file = CachePath(sceneName);
    // Without a place to keep it the card is still returned; failures below are logged and do not
    // lose the picture either.
    if (!file.empty()) {
        std::string error = eng::SafeFile::PrepareFolder(file.parent_path());
        if (error.empty()) {
            ForgetOlder(file.parent_path(), sceneName, file);
            PngFile::Write(file.string(), image, error);
        }
        if (!error.empty()) eng::Log::Warning("level card ", file.string(), ": ", error);
    }
    return image;
}

}  // namespace render
