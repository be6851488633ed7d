#pragma once

namespace eng {
class App;
}

namespace render::web {

/// Opens the page's canvas and runs `app` in it, one frame per animation frame of the browser,
/// with the desktop front end's drawing, UI, input and sound. Returns at once; the browser
/// then calls the frames. False when the canvas cannot be drawn on (the reason is logged and
/// shown on the page).
bool RunBrowser(eng::App& app);

}  // namespace render::web
