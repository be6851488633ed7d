#include <epoxy/gl.h>

#include "render/draw_kit.h"
#include "render/passes.h"

namespace render {

void DrawDepthPrePass(DrawKit& kit, const RenderFrame& frame) {
    // Boxes and planes cover much of the view with a few triangles; a detailed model costs
    // more to pass twice than its few hidden pixels cost to shade, and it still writes its
    // depth as it is drawn after.
    kit.BeginDepth(DrawKit::Pass::Depth, frame.light.viewProj);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (bool batched : {false, true})
        for (const DrawItem* it : frame.opaque)
            if ((it->batch != nullptr) == batched && kit.Occluder(*it)) kit.Draw(*it);
    kit.EndDepth();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

}  // namespace render
