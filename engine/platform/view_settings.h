#pragma once
#include <cstdint>

#include "engine/platform/saved.h"

namespace eng {

/// The player's control and display choices, read by the game (look, view) and the window
/// front end (picture, window) alike. Each is a save key whose missing value (0) means the
/// game's own default, so a new install plays as designed. The game's settings component
/// declares the keys and moves them; the front end only remembers the window.
struct ViewSettings {
    ENG_SAVE_KEY(float, lookSensitivity, LoadLookSensitivity, SaveLookSensitivity,
                 {.key = "look_sensitivity",
                  .min = 0.25,
                  .max = 4,
                  .meaning = "Look sensitivity, times the scene's turn per pixel, for touch "
                             "drags, the mouse and the right stick alike; 0 reads as 1."});
    ENG_SAVE_KEY(int32_t, invertY, LoadInvertY, SaveInvertY,
                 {.key = "invert_y",
                  .min = 0,
                  .max = 1,
                  .meaning = "1: an upward drag or stick looks down."});
    ENG_SAVE_KEY(float, fieldOfView, LoadFieldOfView, SaveFieldOfView,
                 {.key = "field_of_view",
                  .min = 40,
                  .max = 100,
                  .meaning = "Player camera's vertical field of view in degrees; 0 keeps the "
                             "scene's."});
    ENG_SAVE_KEY(float, brightness, LoadBrightness, SaveBrightness,
                 {.key = "brightness",
                  .min = -1,
                  .max = 1,
                  .meaning = "Picture gamma as a power of two; 0 as drawn, positive brighter "
                             "shadows."});
    ENG_SAVE_KEY(
        int32_t, fullscreen, LoadFullscreen, SaveFullscreen,
        {.key = "fullscreen", .min = 0, .max = 1, .meaning = "1: the window fills the screen."});
    ENG_SAVE_KEY(int32_t, vsyncOff, LoadVsyncOff, SaveVsyncOff,
                 {.key = "vsync_off",
                  .min = 0,
                  .max = 1,
                  .meaning = "1: frames do not wait for the display's refresh."});
    ENG_SAVE_KEY(int32_t, windowWidth, LoadWindowWidth, SaveWindowWidth,
                 {.key = "window_width",
                  .min = 0,
                  .meaning = "Window width when last left, screen units; 0 opens at 1280."});
    ENG_SAVE_KEY(int32_t, windowHeight, LoadWindowHeight, SaveWindowHeight,
                 {.key = "window_height",
                  .min = 0,
                  .meaning = "Window height when last left, screen units; 0 opens at 720."});
    using Saves = SaveKeyList<lookSensitivityKey, invertYKey, fieldOfViewKey, brightnessKey,
                              fullscreenKey, vsyncOffKey, windowWidthKey, windowHeightKey>;

    static float SensitivityScale() { return lookSensitivity > 0 ? lookSensitivity : 1.0f; }
    /// The exponent a drawn colour is raised to: 2^-brightness.
    static float Gamma();

    /// Reads every key from the store.
    static void LoadAll();
    /// Writes the window's size and state (the front end, when the player changes them).
    static void SaveWindow(int32_t width, int32_t height, bool fullscreen);
};

}  // namespace eng
