#include "game/progress/kayitsounds.h"

#include "engine/audio/audio.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

// A scene's own music plays at the engine's music volume, so every load and save of `music`
// passes it on: the saved value and the slider reach it at once.
void kayitsounds::Yuklekalt2() {
    musicKaydi::Load();
    eng::Audio::SetMusicVolume(music);
}
void kayitsounds::Kaydetkalt2() {
    musicKaydi::Save();
    eng::Audio::SetMusicVolume(music);
}

void kayitsounds::OnLoad() {
    Yuklekalt();
    Yuklekalt2();
    ilkgirisyukle();
    if (ilkgiris <= 0) {
        sound = 1;
        Kaydetkalt();
        music = 1;
        Kaydetkalt2();
        ilkgiris = 1;
        ilkgiriskayit();
    }
}

void kayitsounds::Reflect(eng::Reflector<kayitsounds>& r) {
    r.saved<soundKaydi>("sound", "Yuklekalt", "Kaydetkalt",
                        "Sound-effects volume, 0-1; 1 on first run.")
        .saved<musicKaydi>("music", "Yuklekalt2", &Yuklekalt2, "Kaydetkalt2", &Kaydetkalt2,
                           "Music volume, 0-1; 1 on first run.")
        .saved<ilkgirisKaydi>("ilkgiris", "ilkgirisyukle", "ilkgiriskayit",
                              "First-run marker of the volume defaults: 1 once initialised.");
}

}  // namespace game
