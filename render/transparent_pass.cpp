#include <epoxy/gl.h>

#include "render/draw_kit.h"
#include "render/passes.h"

namespace render {

void DrawTransparentPass(DrawKit& kit, const RenderFrame& frame) {
    // Far to near, each over what is behind it; none hides what comes after it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem* it : frame.blended) kit.Draw(*it);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace render
