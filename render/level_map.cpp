#include "render/level_map.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "engine/core/app.h"
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/scene/visual.h"
#include "render/picture_cache.h"
#include "render/png_file.h"
#include "render/scene_renderer.h"
#include "render/text_cache.h"
#include "render/window.h"

namespace render {
namespace {

constexpr float kHeadroom = 2.0f;  ///< metres above the floor where the cut is made

struct Box3 {
    glm::vec3 lo{std::numeric_limits<float>::max()};
    glm::vec3 hi{std::numeric_limits<float>::lowest()};
    bool empty() const { return lo.x > hi.x; }
    void Add(glm::vec3 a, glm::vec3 b) {
        lo = glm::min(lo, a);
        hi = glm::max(hi, b);
    }
};

// A visual's world-space box: its extents turned by its rotation, scaled by its object.
void Extent(const eng::Visual& v, glm::vec3& lo, glm::vec3& hi) {
    const glm::mat4 world = v.transform().localToWorld();
    glm::vec3 half = v.size * 0.5f;
    if (v.kind == eng::Visual::Kind::Plane) half.y = 0.0f;
    if (v.kind == eng::Visual::Kind::Figure) half = glm::vec3(0.4f, v.size.y * 0.5f, 0.4f);
    const glm::mat3 m(world);
    const glm::vec3 reach =
        glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
    glm::vec3 centre(world[3]);
    if (v.kind == eng::Visual::Kind::Figure) centre += m[1] * half.y;  // stands on its origin
    lo = centre - reach;
    hi = centre + reach;
}

// The floor the cut is measured from: where the camera the level is played through stands,
// else the bottom of the level.
float FloorOf(eng::Scene& scene, const Box3& all) {
    if (const eng::Camera* eye = eng::Camera::Main(scene))
        return eye->transform().position().y - 1.7f;
    return all.lo.y;
}

}  // namespace

int DrawLevelMap(eng::App& app, const MapOptions& options) {
    const auto fail = [](const std::string& why) {
        std::cerr << "karanlik map: " << why << "\n";
        return 1;
    };
    if (!Window::DisplayAvailable())
        return fail("no display to draw on (run it in a desktop session, or under xvfb-run)");
    if (options.size < MapOptions::kMinSize || options.size > MapOptions::kMaxSize)
        return fail("--size must be " + std::to_string(MapOptions::kMinSize) + " to " +
                    std::to_string(MapOptions::kMaxSize) + " pixels, not " +
                    std::to_string(options.size));
    if (!app.SceneExists(options.scene)) return fail("no such scene \"" + options.scene + "\"");
    if (!app.LoadNow(options.scene)) return fail("scene \"" + options.scene + "\" does not load");
    // A few frames: the level's own start (lamps placed, doors set) is part of its look.
    for (int i = 0; i < 3; ++i) app.Frame(1.0 / 60.0);
    eng::Scene* scene = app.scene();
    if (!scene) return fail("scene \"" + options.scene + "\" ended at once");

    Box3 all;
    for (eng::Visual* v : *scene->ComponentsOfType<eng::Visual>()) {
        if (!v->enabled || !v->object().activeInHierarchy() || v->kind == eng::Visual::Kind::Light)
            continue;
        glm::vec3 lo, hi;
        Extent(*v, lo, hi);
        all.Add(lo, hi);
    }
    if (all.empty()) return fail("scene \"" + options.scene + "\" draws nothing");
    const float cut = FloorOf(*scene, all) + kHeadroom;

    // Off with what would hide the layout or is not the level: ceilings, the flashlight, fog.
    Box3 shown;
    for (eng::Visual* v : *scene->ComponentsOfType<eng::Visual>()) {
        if (!v->enabled || !v->object().activeInHierarchy()) continue;
        if (v->kind == eng::Visual::Kind::Light) {
            if (v->style == "flashlight") v->enabled = false;
            continue;
        }
        glm::vec3 lo, hi;
        Extent(*v, lo, hi);
        if (lo.y >= cut) {
            v->enabled = false;
            continue;
        }
        shown.Add(lo, hi);
    }
    if (shown.empty()) shown = all;
    auto& settings = scene->Extension<eng::SceneSettings>();
    settings.fogDensity = 0.0f;
    settings.ambient = {2.4f, 2.4f, 2.3f, 1.0f};
    for (eng::Camera* c : scene->FindComponents<eng::Camera>()) c->enabled = false;

    const glm::vec2 span(std::max(shown.hi.x - shown.lo.x, 1.0f),
                         std::max(shown.hi.z - shown.lo.z, 1.0f));
    const float aspect = span.x / span.y;
    const int width = aspect >= 1
                          ? options.size
                          : std::max(1, static_cast<int>(std::lround(options.size * aspect)));
    const int height = aspect >= 1
                           ? std::max(1, static_cast<int>(std::lround(options.size / aspect)))
                           : options.size;
    const float top = std::min(shown.hi.y, cut) + 5.0f;
    eng::Object& above = scene->CreateObject("MapCamera");
    above.transform.SetPosition(
        {(shown.lo.x + shown.hi.x) * 0.5f, top, (shown.lo.z + shown.hi.z) * 0.5f});
    above.transform.SetEulerAngles({90.0f, 0.0f, 0.0f});  // looking down, north up
    auto& lens = above.AddComponent<eng::Camera>();
    lens.orthographic = true;
    lens.orthographicSize = span.y * 0.5f * 1.02f;
    lens.nearClip = 0.1f;
    // The renderer fades by distance from the eye, not by depth: the far clip reaches past
    // the level's corners, so none of it fades.
    lens.farClip = top - shown.lo.y + glm::length(span) + 10.0f;

    Window window;
    std::string error;
    if (!window.Open("Karanlık map", width, height, error, true)) return fail(error);
    RgbaImage image;
    {
        TextCache text;
        PictureCache pictures;
        SceneRenderer renderer(text, pictures);
        if (!renderer.Init(error)) return fail(error);
        renderer.SetQuality(3);
        renderer.Render(scene, window.width(), window.height());
        image = window.ReadPixels();
    }
    if (!PngFile::Write(options.file, image, error)) return fail(error);
    std::cout << "map of " << options.scene << " written to " << options.file << " (" << image.width
              << " × " << image.height << ")\n";
    return 0;
}

}  // namespace render
