/*
 * Lets the player change the view, window and caption choices and keeps them between runs. OnLoad
 * reads the stored values into statics of eng::ViewSettings and Altyazilar; after that each setter
 * or toggle changes one static and saves its key, and all but the brightness setter call Show to
 * redraw the panel. The component holds no copy of a value, so the panel is drawn from the
 * statics. An empty widget reference is skipped, and the choice behind it still works.
 */
#include "game/progress/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/reflect.h"
#include "game/audio/Altyazilar.h"

namespace game {
namespace {
using VS = eng::ViewSettings;

std::string OnOff(const char* what, bool on) { return std::string(what) + (on ? ": on" : ": off"); }

// snprintf cuts the result at 31 characters rather than overrun the buffer; the formats used here
// need only a few, as in 1.50x.
std::string Fixed(float v, const char* format) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(v));
    return buf;
}
}  // namespace

void PlayerSettings::OnLoad() {
    // Both loads come before Show, which displays the values they fill in.
    VS::LoadAll();
    Altyazilar::acikKaydi::Load();
    Show();
}

void PlayerSettings::OpenPanel() {
    if (panel) panel->SetActive(true);
    // Redrawn on opening, so a value changed since the last Show appears too.
    Show();
}

void PlayerSettings::ClosePanel() {
    if (panel) panel->SetActive(false);
}

void PlayerSettings::SetLookSensitivity(float times) {
    // The lower bound keeps the stored value off 0, which reads as 1 and not as no turning: a call
    // with 0.1 stores 0.25.
    VS::lookSensitivity = std::clamp(times, 0.25f, 4.0f);
    VS::LookSensitivityKey::Save();
    Show();
}

void PlayerSettings::SetFieldOfView(float degrees) {
    // The result is at least 40, so this setter never stores the 0 that stands for the scene's own
    // angle.
    VS::fieldOfView = std::clamp(degrees, 40.0f, 100.0f);
    VS::FieldOfViewKey::Save();
    Show();
}

void PlayerSettings::SetBrightness(float stops) {
    // Brightness has a slider but no text on the panel, so there is no readout to redraw
    // afterwards.
    VS::brightness = std::clamp(stops, -1.0f, 1.0f);
    VS::BrightnessKey::Save();
}

void PlayerSettings::ToggleInvertY() {
    VS::invertY = VS::invertY ? 0 : 1;
    VS::InvertYKey::Save();
    Show();
}

void PlayerSettings::ToggleFullscreen() {
    VS::fullscreen = VS::fullscreen ? 0 : 1;
    VS::FullscreenKey::Save();
    Show();
}

void PlayerSettings::ToggleVsync() {
    // Stored as its opposite: 0 means vertical sync is on, so a press at 0 writes 1 and turns it
    // off.
    VS::vsyncOff = VS::vsyncOff ? 0 : 1;
    VS::VsyncOffKey::Save();
    Show();
}

void PlayerSettings::ToggleCaptions() {
    Altyazilar::acik = Altyazilar::acik ? 0 : 1;
    // The captions flag belongs to Altyazilar, not to ViewSettings, so it has its own key and its
    // own load in OnLoad.
    Altyazilar::acikKaydi::Save();
    Show();
}

// Sliders are set without firing their bindings: showing a value is no choice.
void PlayerSettings::Show() {
    // At 0 the panel shows 65 while the setting itself stays 0; only SetFieldOfView replaces it.
    const float fov = VS::fieldOfView > 0 ? VS::fieldOfView : kDefaultFieldOfView;
    if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(VS::SensitivityScale());
    if (fieldOfViewSlider) fieldOfViewSlider->SetValueWithoutNotify(fov);
    if (brightnessSlider) brightnessSlider->SetValueWithoutNotify(VS::brightness);
    if (invertYText) invertYText->text = OnOff("Invert Y", VS::invertY != 0);
    if (fullscreenText) fullscreenText->text = OnOff("Fullscreen", VS::fullscreen != 0);
    if (vsyncText) vsyncText->text = OnOff("Vertical sync", VS::vsyncOff == 0);
    if (captionsText) captionsText->text = OnOff("Captions", Altyazilar::acik != 0);
    if (sensitivityText) sensitivityText->text = Fixed(VS::SensitivityScale(), "%.2fx");
    // round sends halves away from zero, so 62.5 shows as 63; the format alone would normally
    // round that tie to even and give 62.
    if (fieldOfViewText) fieldOfViewText->text = Fixed(std::round(fov), "%.0f°");
}

// Window width and height get save keys here but no handler, as the panel has no control for them.
void PlayerSettings::Reflect(eng::Reflector<PlayerSettings>& r) {
    r.field("panel", &PlayerSettings::panel)
        .optional()
        .field("sensitivitySlider", &PlayerSettings::sensitivitySlider)
        .optional()
        .field("fieldOfViewSlider", &PlayerSettings::fieldOfViewSlider)
        .optional()
        .field("brightnessSlider", &PlayerSettings::brightnessSlider)
        .optional()
        .field("invertYText", &PlayerSettings::invertYText)
        .optional()
        .field("fullscreenText", &PlayerSettings::fullscreenText)
        .optional()
        .field("vsyncText", &PlayerSettings::vsyncText)
        .optional()
        .field("captionsText", &PlayerSettings::captionsText)
        .optional()
        .field("sensitivityText", &PlayerSettings::sensitivityText)
        .optional()
        .field("fieldOfViewText", &PlayerSettings::fieldOfViewText)
        .optional()
        .saved<VS::LookSensitivityKey>("lookSensitivity", "LoadLookSensitivity",
                                       "SaveLookSensitivity",
                                       "Look sensitivity, times the scene's turn per pixel "
                                       "(0.25-4); 0 or missing reads as 1.")
        .saved<VS::InvertYKey>("invertY", "LoadInvertY", "SaveInvertY",
                               "1: an upward drag or stick looks down.")
        .saved<VS::FieldOfViewKey>("fieldOfView", "LoadFieldOfView", "SaveFieldOfView",
                                   "Player camera's vertical field of view in degrees (40-100); "
                                   "0 keeps the scene's.")
        .saved<VS::BrightnessKey>("brightness", "LoadBrightness", "SaveBrightness",
                                  "Picture gamma as a power of two (-1 to 1); 0 as drawn, "
                                  "positive brighter shadows.")
        .saved<VS::FullscreenKey>("fullscreen", "LoadFullscreen", "SaveFullscreen",
                                  "1: the window fills the screen.")
        .saved<VS::VsyncOffKey>("vsyncOff", "LoadVsyncOff", "SaveVsyncOff",
                                "1: frames do not wait for the display's refresh.")
        .saved<VS::WindowWidthKey>("windowWidth", "LoadWindowWidth", "SaveWindowWidth",
                                   "Window width when last left, screen units; 0 opens at 1280.")
        .saved<VS::WindowHeightKey>("windowHeight", "LoadWindowHeight", "SaveWindowHeight",
                                    "Window height when last left, screen units; 0 opens at "
                                    "720.")
        .handler("OpenPanel", &PlayerSettings::OpenPanel)
        .handler("ClosePanel", &PlayerSettings::ClosePanel)
        .handler("SetLookSensitivity", &PlayerSettings::SetLookSensitivity)
        .handler("SetFieldOfView", &PlayerSettings::SetFieldOfView)
        .handler("SetBrightness", &PlayerSettings::SetBrightness)
        .handler("ToggleInvertY", &PlayerSettings::ToggleInvertY)
        .handler("ToggleFullscreen", &PlayerSettings::ToggleFullscreen)
        .handler("ToggleVsync", &PlayerSettings::ToggleVsync)
        .handler("ToggleCaptions", &PlayerSettings::ToggleCaptions);
}

}  // namespace game
