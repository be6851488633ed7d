#include "render/canvas_drawer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui.h"
#include "render/picture_cache.h"
#include "render/text_cache.h"
#include "render/ui_renderer.h"

namespace render {
namespace {

glm::vec4 Rgba(const eng::Color& c) { return {c.r, c.g, c.b, c.a}; }

// How a button's own graphic is tinted by its state.
glm::vec4 ButtonTint(const eng::Button* b) {
    // White leaves colours unchanged when multiplied, so it stands for "no button". The
    // interactable test comes before the pressed one, so a greyed button stays grey even while
    // held.
    if (!b) return glm::vec4(1);
    if (!b->interactable) return {0.55f, 0.55f, 0.55f, 0.6f};
    if (b->pressed()) return {0.7f, 0.7f, 0.7f, 1.0f};
    return glm::vec4(1);
}

// Shrinks the target rectangle and the uv window by the same share, so a partial fill crops the
// picture instead of squashing it. With x 100, width 200 and a fill of 0.25 from the right, the
// part is 50 wide at x 250 and uv.x is 0.75. An unknown fill method draws the whole image.
void DrawImage(const eng::Image& img, const eng::Rect& r, const glm::vec4& tint, UiRenderer& ui) {
    eng::Rect part = r;
    glm::vec4 uv{0, 0, 1, 1};
    const float f = img.fillAmount();
    const std::string& method = img.fillMethod;
    const std::string& origin = img.fillOrigin;
    if (method == "horizontal") {
        part.w = r.w * f;
        if (origin == "right") {
            part.x = r.x + r.w - part.w;
            uv.x = 1 - f;
        } else {
            uv.z = f;
        }
    } else if (method == "vertical" || method == "radial") {
        // A radial fill is shown as a vertical one: the share reads the same at a glance.
        part.h = r.h * f;
        // Y grows downwards, so a top fill keeps its y while a bottom fill moves down by the
        // missing share. Any origin other than "top" counts as bottom.
        if (origin == "top") {
            uv.w = f;
        } else {
            part.y = r.y + r.h - part.h;
            uv.y = 1 - f;
        }
    }
    if (part.w <= 0 || part.h <= 0) return;
    const GlTexture* pic = ui.pictures().Get(img.sprite.name);
    ui.Fill(part, Rgba(img.color) * tint, pic, uv);
}

// Matching is case sensitive: "topLeft" gives left and top, a bare "left" gives left and middle,
// and a name that matches nothing stays centred both ways.
void Align(const std::string& name, TextAlign& h, TextVAlign& v) {
    h = TextAlign::Center;
    v = TextVAlign::Middle;
    if (name.find("Left") != std::string::npos || name == "left") h = TextAlign::Left;
    if (name.find("Right") != std::string::npos || name == "right") h = TextAlign::Right;
    if (name.rfind("top", 0) == 0) v = TextVAlign::Top;
    if (name.rfind("bottom", 0) == 0) v = TextVAlign::Bottom;
}

// `fit`: a button's label, made smaller where its language's words would spill out of it.
void DrawText(const std::string& text, const eng::Color& color, float size,
              const std::string& alignment, const eng::Rect& r, const glm::vec4& tint, bool fit,
              UiRenderer& ui) {
    TextAlign h;
    TextVAlign v;
    Align(alignment, h, v);
    if (fit && !text.empty()) {
        const float s = eng::CanvasSpace::Scale();
        const int px = std::max(1, static_cast<int>(std::lround(size * s)));
        const int wrap = std::max(0, static_cast<int>(r.w * s));
        const int fitted = CanvasDrawer::FitLabel(
            px, static_cast<int>(r.w * s * CanvasDrawer::kLabelWidth), static_cast<int>(r.h * s),
            [&](int p) {
                const GlTexture* line = ui.text().Get(text, p, 0, h);
                const GlTexture* wrapped = ui.text().Get(text, p, wrap, h);
                return line && wrapped ? glm::ivec2(line->width(), wrapped->height())
                                       : glm::ivec2(0);
            });
        if (fitted != px) size = static_cast<float>(fitted) / s;
    }
    ui.Text(r, text, size, Rgba(color) * tint, h, v);
}

// Whether a text is a button's label: on the button or on a child of it.
bool OnButton(const eng::Object& o) {
    if (o.GetComponent<eng::Button>()) return true;
    return o.parent() && o.parent()->GetComponent<eng::Button>();
}

// A bar with a handle: sliders and scroll bars without graphics of their own show this.
// The handle spans from..to of the bar (a point for a slider); `fillTo` >= 0 fills the bar
// up to there.
void DrawTrack(const eng::Rect& r, float from, float to, float fillTo, bool vertical,
               bool interactable, UiRenderer& ui) {
    const glm::vec4 track{0.15f, 0.15f, 0.17f, 0.9f}, filled{0.6f, 0.08f, 0.08f, 0.95f};
    const glm::vec4 handle =
        interactable ? glm::vec4{0.9f, 0.9f, 0.88f, 1} : glm::vec4{0.5f, 0.5f, 0.5f, 1};
    if (!vertical) {
        const float th = std::max(4.0f, r.h * 0.3f);
        const eng::Rect bar{r.x, r.y + (r.h - th) * 0.5f, r.w, th};
        ui.Fill(bar, track);
        if (fillTo >= 0.0f) ui.Fill({bar.x, bar.y, bar.w * fillTo, bar.h}, filled);
        // A slider passes from equal to to, so its span is zero and the minimum width gives it a
        // visible knob. For a 200 by 20 bar at 0.5 the knob is 12 wide and starts 94 from the
        // left.
        const float hw = std::max(r.h * 0.6f, (to - from) * r.w);
        const float cx = r.x + r.w * (from + to) * 0.5f;
        ui.Fill({std::clamp(cx - hw * 0.5f, r.x, r.x + r.w - hw), r.y, hw, r.h}, handle);
    } else {
        const float tw = std::max(4.0f, r.w * 0.3f);
        const eng::Rect bar{r.x + (r.w - tw) * 0.5f, r.y, tw, r.h};
        ui.Fill(bar, track);
        const float hh = std::max(r.w * 0.6f, (to - from) * r.h);
        // The share is flipped because y grows downwards, which puts value 0 at the bottom. This
        // branch does not use fillTo.
        const float cy = r.y + r.h * (1.0f - (from + to) * 0.5f);
        ui.Fill({r.x, std::clamp(cy - hh * 0.5f, r.y, r.y + r.h - hh), r.w, hh}, handle);
    }
}

// The joysticks' rings and knobs: drawn round unless the scene gives them a picture.
std::map<const eng::Object*, UiShape> JoystickParts(eng::Scene& scene) {
    std::map<const eng::Object*, UiShape> parts;
    for (eng::Joystick* j : *scene.ComponentsOfType<eng::Joystick>()) {
        // Hidden or disabled joysticks add no entry, so their objects are drawn like ordinary
        // images.
        if (!j->enabled || !j->object().activeInHierarchy()) continue;
        const eng::Object* ring = j->background ? &j->background->object() : &j->object();
        parts[ring] = UiShape::Ring;
        if (j->handle) parts[&j->handle->object()] = UiShape::Disc;
    }
    return parts;
}

// A joystick part: its image where that has a picture, else the shape in the image's colour
// (a pale default without an image).
void DrawJoystickPart(const eng::Object& o, UiShape shape, const eng::Rect& r, UiRenderer& ui) {
    const auto* img = o.GetComponent<eng::Image>();
    // A disabled image hides the part altogether; the fallback shape is for objects with no image
    // component.
    if (img && !img->enabled) return;
    if (img && ui.pictures().Get(img->sprite.name)) return DrawImage(*img, r, glm::vec4(1), ui);
    const glm::vec4 fallback = shape == UiShape::Ring ? glm::vec4{0.85f, 0.85f, 0.8f, 0.35f}
                                                      : glm::vec4{0.85f, 0.85f, 0.8f, 0.55f};
    ui.Shape(r, img ? Rgba(img->color) : fallback, shape);
}

// The key that clicks a button, as its cap reads: "T", "Shift", "Esc". Key names read the same
// in every language the game speaks, so the cap needs no translation.
std::string KeyCap(eng::Key k) {
    std::string name = eng::Input::KeyName(k);
    if (name == "escape" || name == "esc") return "Esc";
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

bool Within(const eng::Object& o, const eng::Object& root) {
    for (const eng::Object* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// A small cap in the button's top right corner, so a captured-mouse player sees which key to
// press; drawn over the button's own label.
void DrawKeyCap(const eng::Button& b, UiRenderer& ui) {
    const auto* rect = b.object().GetComponent<eng::RectTransform>();
    if (!rect) return;
    const eng::Rect r = rect->CanvasRect();
    const std::string cap = KeyCap(b.hotkey);
    const float scale = rect->CanvasScale().y;
    const float h = std::min(r.h * 0.45f, 26.0f * scale);
    const float w = std::min(r.w * 0.8f, h * (0.5f + 0.55f * static_cast<float>(cap.size())));
    const eng::Rect box{r.x + r.w - w - 3 * scale, r.y + 3 * scale, w, h};
    ui.Fill(box, {0.05f, 0.05f, 0.06f, 0.85f});
    ui.Frame(box, {0.85f, 0.82f, 0.75f, 0.9f}, std::max(1.0f, scale));
    ui.Text(box, cap, h * 0.7f, {0.95f, 0.92f, 0.85f, 1.0f}, TextAlign::Center, TextVAlign::Middle);
}

}  // namespace

int CanvasDrawer::FitLabel(int pixelSize, int boxW, int boxH,
                           const std::function<glm::ivec2(int)>& measure) {
    const int floor = std::max(1, pixelSize / 2);
    int p = pixelSize;
    while (p > floor) {
        const glm::ivec2 size = measure(p);
        if (size.x <= boxW && size.y <= boxH) break;
        p = std::max(floor, p * 9 / 10);
    }
    return p;
}

void CanvasDrawer::Draw(eng::Scene& scene, UiRenderer& ui) {
    const auto joystickParts = JoystickParts(scene);
    // Buttons whose key caps wait for the end of their subtree, so the cap sits over the
    // button's label and under whatever is drawn later (a panel opened over the HUD).
    std::vector<const eng::Button*> caps;
    for (eng::Object* o : eng::Ui::DrawOrder(scene)) {
        while (!caps.empty() && !Within(*o, caps.back()->object())) {
            DrawKeyCap(*caps.back(), ui);
            caps.pop_back();
        }
        if (!eng::TouchControls::Drawn(*o)) continue;
        const auto* rect = o->GetComponent<eng::RectTransform>();
        const eng::Rect r = rect->CanvasRect();
        const auto* button = o->GetComponent<eng::Button>();
        const glm::vec4 tint = ButtonTint(button && button->enabled ? button : nullptr);
        if (auto part = joystickParts.find(o); part != joystickParts.end())
            DrawJoystickPart(*o, part->second, r, ui);
        else if (auto* img = o->GetComponent<eng::Image>(); img && img->enabled)
            DrawImage(*img, r, tint, ui);
        if (auto* s = o->GetComponent<eng::Slider>(); s && s->enabled && o->children().empty())
            DrawTrack(r, s->normalizedValue(), s->normalizedValue(), s->normalizedValue(), false,
                      s->interactable, ui);
        if (auto* s = o->GetComponent<eng::Scrollbar>(); s && s->enabled && o->children().empty()) {
            const float size = std::clamp(s->size, 0.05f, 1.0f);
            const float from = s->value() * (1.0f - size);
            DrawTrack(r, from, from + size, -1.0f, s->vertical, s->interactable, ui);
        }
        if (auto* t = o->GetComponent<eng::Text>(); t && t->enabled)
            DrawText(t->text, t->color, t->fontSize * rect->CanvasScale().y, t->alignment, r, tint,
                     OnButton(*o), ui);
        if (auto* t = o->GetComponent<eng::RichText>(); t && t->enabled)
            DrawText(t->plainText(), t->color, t->fontSize * rect->CanvasScale().y, t->alignment, r,
                     tint, OnButton(*o), ui);
        if (button && button->enabled && button->hotkey != eng::Key::None) caps.push_back(button);
    }
    while (!caps.empty()) {
        DrawKeyCap(*caps.back(), ui);
        caps.pop_back();
    }
    // The keyboard and gamepad focus, over everything, a little outside its control.
    if (const eng::Object* focused = eng::UiFocus::Shown(scene)) {
        const eng::Rect r = focused->GetComponent<eng::RectTransform>()->CanvasRect();
        ui.Frame({r.x - 6, r.y - 6, r.w + 12, r.h + 12}, {1.0f, 0.82f, 0.3f, 0.95f}, 3.0f);
    }
}

}  // namespace render
