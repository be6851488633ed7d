#include "engine/platform/view_settings.h"

#include <algorithm>
#include <cmath>

namespace eng {

float ViewSettings::Gamma() { return std::pow(2.0f, -std::clamp(brightness, -1.0f, 1.0f)); }

void ViewSettings::LoadAll() { Saves::LoadAll(); }

void ViewSettings::SaveWindow(int32_t width, int32_t height, bool full) {
    fullscreen = full ? 1 : 0;
    SaveFullscreen();
    // A fullscreen window's size is the display's; the one to come back to is kept.
    if (full || width <= 0 || height <= 0) return;
    windowWidth = width;
    windowHeight = height;
    SaveWindowWidth();
    SaveWindowHeight();
}

}  // namespace eng
