/*
 * Ties the settings widgets to the values held in `eng::ViewSettings` and `Captions`. Loading
 * reads the saved values and then paints the panel. After that a slider or button handler changes
 * one static, saves it and, brightness apart, calls `Show`, which rewrites the widgets from the
 * statics. The widgets are therefore only a view: nothing is read back from them, and a scene may
 * leave out any of them.
 */
#include "game/progress/PlayerSettings.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/reflect.h"
#include "game/audio/Captions.h"
#include "game/menu/diller.h"

namespace game {
namespace {
using VS = eng::ViewSettings;

// The switches' names and states in the seven languages, in the language numbers' order.
enum Switch { kInvertY, kFullscreen, kVsync, kCaptions, kOn, kOff };
// Rows follow the language number and columns follow `Switch`, so a new switch needs its word at
// the same position in all seven rows. A row left short would end in null pointers, which `OnOff`
// would turn into a `std::string`.
constexpr const char* kWords[7][6] = {
    {"Invert Y", "Fullscreen", "Vertical sync", "Captions", "on", "off"},
    {"Y eksenini ters çevir", "Tam ekran", "Dikey senkronizasyon", "Altyazılar", "açık", "kapalı"},
    {"Инверсия Y", "Полный экран", "Верт. синхронизация", "Субтитры", "вкл", "выкл"},
    {"Y उल्टा करें", "फ़ुलस्क्रीन", "वर्टिकल सिंक", "कैप्शन", "चालू", "बंद"},
    {"عكس المحور Y", "ملء الشاشة", "المزامنة الرأسية", "الترجمة النصية", "تشغيل", "إيقاف"},
    {"Invertir Y", "Pantalla completa", "Sincronización vertical", "Subtítulos", "sí", "no"},
    {"Inverter Y", "Tela cheia", "Sincronização vertical", "Legendas", "ligado", "desligado"},
};

// A language number outside 0 to 6 falls back to row 0, English. With language 1, `kVsync` and
// true the result is "Dikey senkronizasyon: açık".
std::string OnOff(Switch what, bool on) {
    const int32_t dil = diller::hangidil >= 0 && diller::hangidil < 7 ? diller::hangidil : 0;
    return std::string(kWords[dil][what]) + ": " + kWords[dil][on ? kOn : kOff];
}

// `format` must consume exactly one double. Text beyond 31 characters is cut off by `snprintf` and
// does not overrun the buffer.
std::string Fixed(float v, const char* format) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(v));
    return buf;
}
}  // namespace

// Both loads come before `Show`, which reads the statics they fill.
void PlayerSettings::OnLoad() {
    VS::LoadAll();
    Captions::YukleAcik();
    Show();
}

// Repaints at each opening, so a language changed while the panel was closed reaches the words.
void PlayerSettings::OpenPanel() {
    if (panel) panel->SetActive(true);
    Show();
}

void PlayerSettings::ClosePanel() {
    if (panel) panel->SetActive(false);
}

// The value is clamped before it is stored, so the save stays within the key's range and `Show`
// moves the slider to the clamped value.
void PlayerSettings::SetLookSensitivity(float times) {
    VS::lookSensitivity = VS::lookSensitivityKey::Clamp(times);
    VS::SaveLookSensitivity();
    Show();
}

void PlayerSettings::SetFieldOfView(float degrees) {
    VS::fieldOfView = VS::fieldOfViewKey::Clamp(degrees);
    VS::SaveFieldOfView();
    Show();
}

// Needs no `Show`: no text displays the brightness, and the slider already stands where the player
// put it.
void PlayerSettings::SetBrightness(float stops) {
    VS::brightness = VS::brightnessKey::Clamp(stops);
    VS::SaveBrightness();
}

void PlayerSettings::ToggleInvertY() {
    VS::invertY = VS::invertY ? 0 : 1;
    VS::SaveInvertY();
    Show();
}

void PlayerSettings::ToggleFullscreen() {
    VS::fullscreen = VS::fullscreen ? 0 : 1;
    VS::SaveFullscreen();
    Show();
}

// The stored flag is inverted: 0 means vertical sync is on. A press at 0 stores 1, and the label
// then reads "off".
void PlayerSettings::ToggleVsync() {
    VS::vsyncOff = VS::vsyncOff ? 0 : 1;
    VS::SaveVsyncOff();
    Show();
}

void PlayerSettings::ToggleCaptions() {
    Captions::acik = Captions::acik ? 0 : 1;
    Captions::KaydetAcik();
    Show();
}

// Sliders are set without firing their bindings: showing a value is no choice.
void PlayerSettings::Show() {
    // 0 means no field of view was chosen. The panel then shows 65, without writing that into the
    // setting.
    const float fov = VS::fieldOfView > 0 ? VS::fieldOfView : kDefaultFieldOfView;
    if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(VS::SensitivityScale());
    if (fieldOfViewSlider) fieldOfViewSlider->SetValueWithoutNotify(fov);
    if (brightnessSlider) brightnessSlider->SetValueWithoutNotify(VS::brightness);
    if (invertYText) invertYText->text = OnOff(kInvertY, VS::invertY != 0);
    if (fullscreenText) fullscreenText->text = OnOff(kFullscreen, VS::fullscreen != 0);
    if (vsyncText) vsyncText->text = OnOff(kVsync, VS::vsyncOff == 0);
    if (captionsText) captionsText->text = OnOff(kCaptions, Captions::acik != 0);
    if (sensitivityText) sensitivityText->text = Fixed(VS::SensitivityScale(), "%.2fx");
    // Rounded first because `printf` usually takes exact halves to the even number: 62.5 shows as
    // 63, where the format alone would give 62.
    if (fieldOfViewText) fieldOfViewText->text = Fixed(std::round(fov), "%.0f°");
}

void PlayerSettings::Reflect(eng::Reflector<PlayerSettings>& r) {
    VS::Saves::Reflect(r);
    // Each `.optional()` applies to the field declared just before it, so keep the pairs together
    // when adding one.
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
