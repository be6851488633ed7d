/*
 * Paints the 2D layers back to front after Begin sets the GL state: canvases, the ad overlay, then
 * the crosshair.
 */
#include "render/ad_overlay.h"
#include "render/canvas_drawer.h"
#include "render/passes.h"
#include "render/ui_renderer.h"

namespace render {

void DrawUiPass(UiRenderer& ui, eng::Scene* scene, int width, int height, bool crosshair) {
    ui.Begin(width, height);
    if (scene) CanvasDrawer::Draw(*scene, ui);
    AdOverlay::Draw(ui);
    if (crosshair) ui.Crosshair({0.9f, 0.9f, 0.85f, 0.7f});
}

}  // namespace render
