/*
 * Builds a furnished test scene in code: a closed room with crates, figures, a lamp, a sign, a
 * see-through billboard, a player with camera and flashlight, and a small HUD. Build creates the
 * objects and sets their components' fields, mostly through the helpers AddVisual, Box and the
 * local element. The one moving part defined here is TestWalker, which moves its object each time
 * OnFrame runs.
 */
#include "render/test_room.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/visual.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace render {
namespace {

// Walks its object back and forth along x, turning to face where it goes.
class TestWalker : public eng::Component {
public:
    float speed = 1.2f;
    float reach = 2.5f;
    // The position follows a sine of time, so the walker slows towards each end. Dividing by reach
    // makes speed the peak in metres per second: 1.2 at the middle, with a full round trip in 2 *
    // pi * 2.5 / 1.2, about 13 s. The path is centred on local x 0, and y and z stay as they were
    // placed.
    void OnFrame() {
        t_ += eng::Time::delta();
        const float x = std::sin(t_ * speed / reach) * reach;
        const float dx = x - transform().localPosition.x;
        transform().localPosition += glm::vec3(dx, 0, 0);
        // The threshold keeps the last heading when x barely changes, as at the turning points or
        // on a frame with no elapsed time. Without it, a dx of exactly 0 would turn the figure to
        // 270 degrees.
        if (std::abs(dx) > 1e-5f) transform().SetEulerAngles({0, dx > 0 ? 90.0f : 270.0f, 0});
    }

private:
    float t_ = 0;
};

// Returns the new visual so that the caller can set what only some kinds use, such as style, range
// or text.
eng::Visual& AddVisual(eng::Object& o, eng::Visual::Kind kind, eng::Color color, glm::vec3 size) {
    auto& v = o.AddComponent<eng::Visual>();
    v.kind = kind;
    v.color = color;
    v.size = size;
    return v;
}

void Box(eng::Scene& s, const char* name, glm::vec3 pos, glm::vec3 size, eng::Color color) {
    auto& o = s.CreateObject(name);
    o.transform.localPosition = pos;
    AddVisual(o, eng::Visual::Kind::Box, color, size);
}

}  // namespace

void TestRoom::Build(eng::Scene& s) {
    auto& settings = s.Extension<eng::SceneSettings>();
    settings.ambient = {0.04f, 0.04f, 0.06f, 1};
    settings.fogColor = {0.01f, 0.01f, 0.02f, 1};
    settings.fogDensity = 0.07f;
    // Matching the fog colour lets distant surfaces fade into the backdrop without a visible edge.
    settings.background = settings.fogColor;

    const eng::Color wall{0.42f, 0.4f, 0.36f, 1}, wood{0.45f, 0.3f, 0.16f, 1};
    auto& floor = s.CreateObject("Floor");
    AddVisual(floor, eng::Visual::Kind::Plane, {0.3f, 0.28f, 0.25f, 1}, {16, 1, 20});
    auto& ceiling = s.CreateObject("Ceiling");
    ceiling.transform.localPosition = {0, 3.2f, 0};
    AddVisual(ceiling, eng::Visual::Kind::Plane, {0.2f, 0.2f, 0.2f, 1}, {16, 1, 20});
    // Positions are box centres: 3.2 high at y 1.6 reaches from the floor at 0 to the ceiling at
    // 3.2.
    Box(s, "WallN", {0, 1.6f, 10}, {16, 3.2f, 0.3f}, wall);
    Box(s, "WallS", {0, 1.6f, -10}, {16, 3.2f, 0.3f}, wall);
    Box(s, "WallE", {8, 1.6f, 0}, {0.3f, 3.2f, 20}, wall);
    Box(s, "WallW", {-8, 1.6f, 0}, {0.3f, 3.2f, 20}, wall);
    Box(s, "Crate1", {-5.5f, 0.5f, 3}, {1, 1, 1}, wood);
    // Its underside is at 1.4 - 0.4 = 1.0, exactly the top of Crate1, so the two are stacked.
    Box(s, "Crate2", {-5.3f, 1.4f, 3.2f}, {0.8f, 0.8f, 0.8f}, wood);
    Box(s, "Crate3", {5.5f, 0.6f, 1.5f}, {1.2f, 1.2f, 1.2f}, wood);
    Box(s, "Pillar", {3, 1.6f, 8}, {0.6f, 3.2f, 0.6f}, wall);

    for (int i = 0; i < 5; ++i) {
        auto& fig = s.CreateObject("Creature" + std::to_string(i));
        // Places the five figures at x -4, -2, 0, 2 and 4 in one row, each with its own index as
        // style.
        fig.transform.localPosition = {-4.0f + 2.0f * static_cast<float>(i), 0, 6};
        fig.transform.SetEulerAngles({0, 180, 0});  // facing the camera
        auto& v = AddVisual(fig, eng::Visual::Kind::Figure, {1, 1, 1, 1}, {1, 2.4f, 1});
        v.style = std::to_string(i);
    }
    auto& walker = s.CreateObject("Walker");
    walker.transform.localPosition = {0, 0, 2.5f};
    AddVisual(walker, eng::Visual::Kind::Figure, {0.2f, 0.25f, 0.4f, 1}, {1, 1.8f, 1});
    walker.AddComponent<TestWalker>();

    auto& lamp = s.CreateObject("Lamp");
    lamp.transform.localPosition = {-5, 3.0f, 6};
    AddVisual(lamp, eng::Visual::Kind::Box, {1.0f, 0.8f, 0.5f, 1}, {0.3f, 0.15f, 0.3f}).emissive =
        true;
    // The glowing box and the light are separate visuals. As a child, the light follows the lamp
    // and sits 0.3 below its centre, clear of the box's own half height of 0.075.
    auto& glow = lamp.AddChild("Light");
    glow.transform.localPosition = {0, -0.3f, 0};
    auto& lv = AddVisual(glow, eng::Visual::Kind::Light, {1.0f, 0.6f, 0.3f, 1}, {1, 1, 1});
    lv.range = 7;
    lv.intensity = 1.2f;

    auto& sign = s.CreateObject("Sign");
    // The north wall's inner face is at 10 - 0.15 = 9.85, so the text stands 5 cm in front of it
    // rather than inside it.
    sign.transform.localPosition = {0, 2.4f, 9.8f};
    AddVisual(sign, eng::Visual::Kind::Text, {0.7f, 0.05f, 0.05f, 1}, {1, 0.5f, 1}).text =
        "KARANLIK";
    auto& ghost = s.CreateObject("Ghost");
    ghost.transform.localPosition = {6, 1.5f, 7};
    // With alpha 0.35 this is the room's one translucent visual, there beside the opaque ones.
    AddVisual(ghost, eng::Visual::Kind::Billboard, {0.8f, 0.85f, 1.0f, 0.35f}, {1, 1.6f, 1});

    auto& player = s.CreateObject("Player");
    player.tag = "karakter";
    player.transform.localPosition = {0, 1.7f, -5};
    auto& cam = player.AddChild("Camera");
    cam.AddComponent<eng::Camera>();
    cam.transform.SetLocalEulerAngles({3, 0, 0});
    // A child of the camera, so the beam turns with the view.
    auto& torch = cam.AddChild("Flashlight");
    auto& tv = AddVisual(torch, eng::Visual::Kind::Light, {1.0f, 0.95f, 0.82f, 1}, {1, 1, 1});
    tv.style = "flashlight";
    tv.range = 22;
    tv.intensity = 1.0f;

    // A small HUD: a counter, a battery bar at 57 %, a button and a slider.
    auto& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    // Equal minimum and maximum anchors pin an element to one point of the canvas, so its size
    // does not stretch with the parent. Anchors at 1 are paired with negative offsets, which lead
    // back inwards.
    auto element = [&](const char* name, glm::vec2 anchor, glm::vec2 offset,
                       glm::vec2 size) -> eng::Object& {
        auto& o = canvas.AddChild(name);
        auto& rt = o.AddComponent<eng::RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.offset = offset;
        rt.size = size;
        return o;
    };
    auto& keys = element("Keys", {0, 0}, {110, 50}, {180, 60});
    auto& kt = keys.AddComponent<eng::Text>();
    kt.text = "0/7";
    kt.fontSize = 40;
    auto& barBack = element("BarBack", {1, 0}, {-160, 40}, {260, 26});
    barBack.AddComponent<eng::Image>().color = {0.1f, 0.1f, 0.1f, 0.8f};
    // Shares BarBack's anchor and offset but is 8 smaller each way, which leaves a rim of 4 on
    // every side.
    auto& bar = element("Bar", {1, 0}, {-160, 40}, {252, 18});
    auto& bi = bar.AddComponent<eng::Image>();
    bi.color = {0.9f, 0.8f, 0.2f, 1};
    bi.fillMethod = "horizontal";
    // The fill and the "% 57" text below are set separately, so a change to one needs the same
    // change to the other.
    bi.SetFillAmount(0.57f);
    auto& pct = element("Percent", {1, 0}, {-160, 75}, {260, 30});
    auto& pt = pct.AddComponent<eng::Text>();
    pt.text = "% 57";
    pt.fontSize = 24;
    auto& light = element("LightButton", {1, 1}, {-90, -80}, {130, 70});
    light.AddComponent<eng::Image>().color = {0.25f, 0.05f, 0.05f, 0.85f};
    light.AddComponent<eng::Button>();
    auto& label = light.AddChild("Label");
    // Unlike the elements above, the label fills its parent, so it follows the button's size.
    label.AddComponent<eng::RectTransform>().Stretch();
    auto& lt = label.AddComponent<eng::Text>();
    lt.text = "Fener";
    lt.fontSize = 26;
    auto& volume = element("Volume", {0, 1}, {180, -40}, {300, 30});
    volume.AddComponent<eng::Slider>().SetValueWithoutNotify(0.7f);
}

}  // namespace render
