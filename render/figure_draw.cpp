// How the draw kit builds a figure from its look's parts, posed by its stance.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/visual.h"
#include "render/draw_kit.h"
#include "render/figure_look.h"

namespace render {

// The shape comes as an int, cast back to the enum here, and a value outside the enum falls
// through to the cube.
const Mesh& DrawKit::ShapeMesh(int shape) const {
    switch (static_cast<Shape>(shape)) {
        case Shape::Cube:
            return cube_;
        case Shape::Sphere:
            return sphere_;
        case Shape::Cylinder:
            return cylinder_;
        case Shape::Cone:
            return cone_;
        case Shape::Limb:
            return limb_;
        case Shape::Torso:
            return torso_;
    }
    return cube_;
}

// Looks are laid out in fractions of the figure's height with the feet at y = 0, so one uniform
// scale sizes everything: a hip at 0.48 lands at 0.96 for the fallback height of 2.
void DrawKit::DrawFigure(const eng::Visual& v, const glm::mat4& world, const Stance& m) {
    const float height = v.size.y > 0 ? v.size.y : 2.0f;
    // The look may live in a per-thread slot that a later For() rewrites, so the reference must
    // not outlast this draw.
    const FigureLook& look = FigureLook::For(v.style, Rgb(v.color));
    glm::mat4 base = glm::scale(world, glm::vec3(height));
    // A run leans into it; a scream throws the chest back.
    base = glm::rotate(base, glm::radians(12.0f * m.run * m.amount - 6.0f * m.scream), {1, 0, 0});
    // abs() makes the body rise twice per swing cycle, once for each step.
    const float bob = std::abs(std::sin(m.phase)) * 0.012f * m.amount;
    base = glm::translate(base, {0, bob, 0});
    // A look with 30 degrees of swing peaks at 30 * 1.8 = 54 at a full run.
    const float swing = std::sin(m.phase) * look.swingDegrees * (1.0f + 0.8f * m.run) * m.amount;
    const float breathe = std::sin(m.idle * 1.7f) * 1.5f * (1.0f - m.amount);
    for (const FigurePart& part : look.parts) {
        glm::mat4 pm = base;
        if (part.limb != Limb::None) {
            const bool left = part.limb == Limb::LeftArm || part.limb == Limb::LeftLeg;
            const bool arm = part.limb == Limb::LeftArm || part.limb == Limb::RightArm;
            // Arms swing against the leg on their own side.
            float angle = swing * (left ? 1.0f : -1.0f) * (arm ? -1.0f : 1.0f);
            float spread = 0.0f;
            if (arm) {
                // Breathing fades out as the walk takes over.
                angle += breathe;
                // A scream raises both arms high and wide.
                angle = glm::mix(angle, -160.0f, m.scream);
                spread = (left ? -1.0f : 1.0f) * 25.0f * m.scream;
            }
            // Read from the last transform back: the limb hangs from its pivot, swings, spreads,
            // then moves to the joint, so the joint stays put.
            pm = glm::translate(pm, part.pivot);
            if (spread != 0) pm = glm::rotate(pm, glm::radians(spread), {0, 0, 1});
            pm = glm::rotate(pm, glm::radians(angle), {1, 0, 0});
            pm = glm::translate(pm, part.centre - part.pivot);
        } else if (part.centre.y > look.neck) {
            // The head tilts back in a scream, and sways a little while standing.
            const glm::vec3 neck(0, look.neck, part.centre.z * 0.3f);
            pm = glm::translate(pm, neck);
            pm = glm::rotate(pm, glm::radians(-28.0f * m.scream + breathe), {1, 0, 0});
            pm = glm::rotate(pm, glm::radians(8.0f * m.scream), {0, 0, 1});
            pm = glm::translate(pm, part.centre - neck);
        } else {
            pm = glm::translate(pm, part.centre);
        }
        // Tilting before the scale in the chain turns the part about its own centre without
        // shearing it.
        if (part.tiltDegrees != 0) pm = glm::rotate(pm, glm::radians(part.tiltDegrees), {1, 0, 0});
        pm = glm::scale(pm, part.scale);
        // Glowing parts such as eyes cast no shadow.
        if (pass_ == Pass::Shadow && part.emissive) continue;
        DrawMesh(ShapeMesh(static_cast<int>(part.shape)), pm, glm::vec4(part.color, 1.0f),
                 part.emissive || v.emissive, 0);
    }
}

}  // namespace render
