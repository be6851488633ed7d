#include "render/figure_look.h"

#include <algorithm>
#include <array>

namespace render {
namespace {

FigurePart Part(Shape s, glm::vec3 centre, glm::vec3 scale, glm::vec3 color, float tilt = 0.0f) {
    return {.shape = s, .centre = centre, .scale = scale, .tiltDegrees = tilt, .color = color};
}

FigurePart Body(Shape s, glm::vec3 centre, glm::vec3 scale, glm::vec3 color, float tilt = 0.0f) {
    FigurePart p = Part(s, centre, scale, color, tilt);
    p.body = true;
    return p;
}

FigurePart Glow(Shape s, glm::vec3 centre, glm::vec3 scale, glm::vec3 color) {
    FigurePart p = Part(s, centre, scale, color);
    p.emissive = true;
    return p;
}

FigurePart LimbPart(Limb limb, glm::vec3 pivot, float length, float thickness, glm::vec3 color,
                    Shape s = Shape::Limb) {
    FigurePart p =
        Body(s, pivot - glm::vec3(0, length * 0.5f, 0), {thickness, length, thickness}, color);
    p.limb = limb;
    p.pivot = pivot;
    return p;
}

// `left` and its mirror image across the figure's middle (eyes, horns, arms, legs), left first.
void Pair(FigureLook& f, FigurePart left) {
    f.parts.push_back(left);
    left.centre.x = -left.centre.x;
    if (left.limb == Limb::LeftArm || left.limb == Limb::LeftLeg) {
        left.limb = left.limb == Limb::LeftArm ? Limb::RightArm : Limb::RightLeg;
        left.pivot.x = -left.pivot.x;
    }
    f.parts.push_back(left);
}

// Two glowing eyes: `left` and its mirror image.
void Eyes(FigureLook& f, Shape s, glm::vec3 left, glm::vec3 scale, glm::vec3 color) {
    Pair(f, Glow(s, left, scale, color));
}

// A pair of legs from the hips at `hip` height, `gap` apart.
void Legs(FigureLook& f, float hip, float gap, float thickness, glm::vec3 color) {
    Pair(f, LimbPart(Limb::LeftLeg, {-gap, hip, 0}, hip, thickness, color));
}

void Arms(FigureLook& f, float shoulder, float gap, float length, float thickness,
          glm::vec3 color) {
    Pair(f, LimbPart(Limb::LeftArm, {-gap, shoulder, 0}, length, thickness, color));
}

// A trunk leaning `lean` degrees forward and a round head, both of the look's main material.
void TorsoAndHead(FigureLook& f, glm::vec3 torso, glm::vec3 torsoScale, glm::vec3 head,
                  glm::vec3 headScale, glm::vec3 color, float lean = 0.0f) {
    f.parts.push_back(Body(Shape::Torso, torso, torsoScale, color, lean));
    f.parts.push_back(Body(Shape::Sphere, head, headScale, color));
}

// How far the limbs swing at a walk and where the head begins.
FigureLook Gait(FigureLook f, float swingDegrees, float neck) {
    f.swingDegrees = swingDegrees;
    f.neck = neck;
    return f;
}

// The classic: very tall and thin, black suit, white shirt and red tie, a blank white face,
// arms hanging past the knees.
FigureLook Classic() {
    FigureLook f;
    const glm::vec3 suit{0.04f, 0.04f, 0.05f};
    Legs(f, 0.48f, 0.035f, 0.045f, suit);
    f.parts.push_back(Body(Shape::Torso, {0, 0.64f, 0}, {0.16f, 0.34f, 0.09f}, suit));
    f.parts.push_back(
        Part(Shape::Cube, {0, 0.72f, 0.041f}, {0.04f, 0.14f, 0.005f}, {0.9f, 0.9f, 0.9f}));
    f.parts.push_back(
        Part(Shape::Cube, {0, 0.7f, 0.045f}, {0.014f, 0.12f, 0.005f}, {0.55f, 0.02f, 0.02f}));
    f.parts.push_back(
        Part(Shape::Cylinder, {0, 0.83f, 0}, {0.04f, 0.05f, 0.04f}, {0.78f, 0.78f, 0.76f}));
    f.parts.push_back(
        Part(Shape::Sphere, {0, 0.91f, 0}, {0.085f, 0.13f, 0.09f}, {0.8f, 0.8f, 0.78f}));
    Arms(f, 0.79f, 0.1f, 0.56f, 0.034f, suit);
    return Gait(f, 12.0f, 0.82f);
}

// The ghoul: pale and hunched, a bald round head with glowing red eyes, arms to the ankles.
FigureLook Ghoul() {
    FigureLook f;
    const glm::vec3 skin{0.55f, 0.58f, 0.5f};
    const glm::vec3 rags{0.2f, 0.18f, 0.15f};
    Legs(f, 0.4f, 0.06f, 0.07f, rags);
    TorsoAndHead(f, {0, 0.58f, 0.04f}, {0.24f, 0.34f, 0.14f}, {0, 0.8f, 0.13f},
                 {0.15f, 0.15f, 0.15f}, skin, 25.0f);
    Eyes(f, Shape::Sphere, {-0.035f, 0.81f, 0.2f}, {0.03f, 0.03f, 0.02f}, {1.0f, 0.05f, 0.02f});
    Arms(f, 0.7f, 0.15f, 0.66f, 0.05f, skin);
    return Gait(f, 30.0f, 0.72f);
}

// The demon: broad and dark red, a square head with two horns and yellow eyes, short thick arms.
FigureLook Demon() {
    FigureLook f;
    const glm::vec3 hide{0.38f, 0.05f, 0.04f};
    const glm::vec3 horn{0.85f, 0.8f, 0.65f};
    Legs(f, 0.42f, 0.08f, 0.1f, {0.15f, 0.03f, 0.02f});
    TorsoAndHead(f, {0, 0.6f, 0}, {0.32f, 0.36f, 0.17f}, {0, 0.85f, 0.01f}, {0.15f, 0.14f, 0.14f},
                 hide);
    Pair(f, Part(Shape::Cone, {-0.06f, 0.96f, 0}, {0.04f, 0.12f, 0.04f}, horn, -15.0f));
    Eyes(f, Shape::Cube, {-0.035f, 0.87f, 0.08f}, {0.035f, 0.015f, 0.01f}, {1.0f, 0.85f, 0.1f});
    Arms(f, 0.76f, 0.2f, 0.36f, 0.09f, hide);
    return Gait(f, 20.0f, 0.78f);
}

// The skeleton: bone-thin, a skull with dark sockets and cyan pupils, two pairs of arms.
FigureLook Skeleton() {
    FigureLook f;
    const glm::vec3 bone{0.78f, 0.75f, 0.64f};
    Legs(f, 0.45f, 0.05f, 0.03f, bone);
    f.parts.push_back(Body(Shape::Cube, {0, 0.47f, 0}, {0.14f, 0.05f, 0.07f}, bone));
    f.parts.push_back(Body(Shape::Cylinder, {0, 0.62f, 0}, {0.03f, 0.3f, 0.03f}, bone));
    for (int i = 0; i < 4; ++i)
        f.parts.push_back(Body(Shape::Cube, {0, 0.62f + 0.045f * static_cast<float>(i), 0.01f},
                               {0.17f - 0.01f * static_cast<float>(i), 0.018f, 0.09f}, bone));
    f.parts.push_back(Body(Shape::Sphere, {0, 0.85f, 0}, {0.12f, 0.13f, 0.12f}, bone));
    Pair(f, Part(Shape::Cube, {-0.03f, 0.86f, 0.058f}, {0.035f, 0.035f, 0.01f},
                 {0.02f, 0.02f, 0.02f}));
    Eyes(f, Shape::Sphere, {-0.03f, 0.86f, 0.064f}, {0.014f, 0.014f, 0.01f}, {0.1f, 0.95f, 1.0f});
    Arms(f, 0.76f, 0.1f, 0.42f, 0.025f, bone);
    Arms(f, 0.68f, 0.09f, 0.36f, 0.022f, bone);
    f.swingDegrees = 35.0f;
    return f;
}

// The hooded one: a dark robe that hides the legs, a deep hood, a black face with two white
// eyes, small sleeves folded in front.
FigureLook Hooded() {
    FigureLook f;
    const glm::vec3 robe{0.09f, 0.11f, 0.08f};
    f.parts.push_back(Body(Shape::Cone, {0, 0.4f, 0}, {0.34f, 0.8f, 0.3f}, robe));
    f.parts.push_back(Body(Shape::Sphere, {0, 0.82f, 0}, {0.17f, 0.19f, 0.17f}, robe));
    f.parts.push_back(
        Part(Shape::Sphere, {0, 0.81f, 0.045f}, {0.11f, 0.13f, 0.09f}, {0.0f, 0.0f, 0.0f}));
    Eyes(f, Shape::Sphere, {-0.025f, 0.83f, 0.09f}, {0.018f, 0.01f, 0.01f}, {0.95f, 0.95f, 0.9f});
    Pair(f, Body(Shape::Cylinder, {-0.05f, 0.56f, 0.1f}, {0.06f, 0.16f, 0.06f}, robe, 80.0f));
    return Gait(f, 0.0f, 0.74f);
}

FigureLook Plain(const glm::vec3& tint) {
    FigureLook f;
    Legs(f, 0.47f, 0.06f, 0.08f, tint * 0.6f);
    f.parts.push_back(Part(Shape::Torso, {0, 0.66f, 0}, {0.25f, 0.34f, 0.13f}, tint));
    f.parts.push_back(
        Part(Shape::Sphere, {0, 0.9f, 0}, {0.12f, 0.14f, 0.12f}, {0.8f, 0.65f, 0.55f}));
    Arms(f, 0.81f, 0.16f, 0.36f, 0.06f, tint);
    return f;
}

}  // namespace

int FigureLook::CreatureIndex(const std::string& style) {
    if (style.size() == 1 && style[0] >= '0' && style[0] <= '4') return style[0] - '0';
    return -1;
}

namespace {
float Luma(const glm::vec3& c) { return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f)); }

// 0 for a grey (or black) tint, which has no hue to give.
float Saturation(const glm::vec3& tint) {
    const float top = std::max({tint.x, tint.y, tint.z});
    if (top <= 0.0f || Luma(tint) <= 1e-4f) return 0.0f;
    return (top - std::min({tint.x, tint.y, tint.z})) / top;
}
}  // namespace

glm::vec3 FigureLook::Tinted(const glm::vec3& color, const glm::vec3& tint) {
    const float saturation = Saturation(tint);
    if (saturation <= 0.0f) return color;
    const glm::vec3 hued = glm::min(tint * (Luma(color) / Luma(tint)), glm::vec3(1.0f));
    return glm::mix(color, hued, saturation);
}

const FigureLook& FigureLook::For(const std::string& style, const glm::vec3& tint) {
    static const std::array<FigureLook, 5> creatures{Classic(), Ghoul(), Demon(), Skeleton(),
                                                     Hooded()};
    // One made look at a time is enough: the caller draws it before asking again.
    thread_local FigureLook made;
    const int index = CreatureIndex(style);
    if (index < 0) {
        made = Plain(tint);
        return made;
    }
    const FigureLook& look = creatures[static_cast<size_t>(index)];
    if (Saturation(tint) <= 0.0f) return look;
    made = look;
    for (FigurePart& p : made.parts)
        if (p.body) p.color = Tinted(p.color, tint);
    return made;
}

}  // namespace render
