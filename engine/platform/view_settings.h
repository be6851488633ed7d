#pragma once
#include <cstdint>

#include "engine/platform/saved.h"

namespace eng {

/// The player's control and display choices, read by the game (look, view) and the window
/// front end (picture, window) alike. Each is a save key whose missing value (0) means the
/// game's own default, so a new install plays as designed. The game's settings component
/// declares the keys and moves them; the front end only remembers the window.
struct ViewSettings {
    /// "look_sensitivity": times the scene's turn per pixel, for touch drags and the mouse
    /// alike; 0 reads as 1. [Limit: 0.25 … 4 from the slider]
    inline static float lookSensitivity = 0;
    using LookSensitivityKey = Saved<&lookSensitivity, "look_sensitivity">;
    /// "invert_y": 1 turns the view down for an upward drag.
    inline static int32_t invertY = 0;
    using InvertYKey = Saved<&invertY, "invert_y">;
    /// "field_of_view": the player camera's vertical angle in degrees; 0 keeps the scene's.
    inline static float fieldOfView = 0;
    using FieldOfViewKey = Saved<&fieldOfView, "field_of_view">;
    /// "brightness": the picture's gamma as a power of two, -1 … 1; 0 draws it as is,
    /// positive lifts the shadows.
    inline static float brightness = 0;
    using BrightnessKey = Saved<&brightness, "brightness">;
    /// "fullscreen": 1 for the desktop's resolution.
    inline static int32_t fullscreen = 0;
    using FullscreenKey = Saved<&fullscreen, "fullscreen">;
    /// "vsync_off": 1 lets frames go out without waiting for the display.
    inline static int32_t vsyncOff = 0;
    using VsyncOffKey = Saved<&vsyncOff, "vsync_off">;
    /// "window_width", "window_height": the window's size when last left, in screen
    /// coordinates; 0 opens at 1280 × 720.
    inline static int32_t windowWidth = 0;
    using WindowWidthKey = Saved<&windowWidth, "window_width">;
    inline static int32_t windowHeight = 0;
    using WindowHeightKey = Saved<&windowHeight, "window_height">;

    static float SensitivityScale() { return lookSensitivity > 0 ? lookSensitivity : 1.0f; }
    /// The exponent a drawn colour is raised to: 2^-brightness.
    static float Gamma();

    /// Reads every key from the store.
    static void LoadAll();
    /// Writes the window's size and state (the front end, when the player changes them).
    static void SaveWindow(int32_t width, int32_t height, bool fullscreen);
};

}  // namespace eng
