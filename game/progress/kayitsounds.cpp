#include "game/progress/kayitsounds.h"

#include "engine/audio/audio.h"
#include "engine/platform/prefs.h"

namespace game {

void kayitsounds::ilkgirisyukle() { ilkgiris = eng::Prefs::GetFloat("ilkgiris"); }
void kayitsounds::ilkgiriskayit() { eng::Prefs::SetFloat("ilkgiris", ilkgiris); }
void kayitsounds::Yuklekalt() { sound = eng::Prefs::GetFloat("soundkayit"); }
void kayitsounds::Kaydetkalt() { eng::Prefs::SetFloat("soundkayit", sound); }
// A scene's own music plays at the engine's music volume, so every load and save of `music`
// passes it on: the saved value and the slider reach it at once.
void kayitsounds::Yuklekalt2() {
    music = eng::Prefs::GetFloat("musickayit");
    eng::Audio::SetMusicVolume(music);
}
void kayitsounds::Kaydetkalt2() {
    eng::Prefs::SetFloat("musickayit", music);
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
    r.statics("ilkgiris", &ilkgiris)
        .statics("sound", &sound)
        .statics("music", &music)
        .handler("ilkgirisyukle", &ilkgirisyukle)
        .handler("ilkgiriskayit", &ilkgiriskayit)
        .handler("Yuklekalt", &Yuklekalt)
        .handler("Kaydetkalt", &Kaydetkalt)
        .handler("Yuklekalt2", &Yuklekalt2)
        .handler("Kaydetkalt2", &Kaydetkalt2);
}

}  // namespace game
