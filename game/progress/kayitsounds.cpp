#include "game/progress/kayitsounds.h"

#include "engine/audio/audio.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

// Every load and save of `music` passes it on: the saved value and the slider reach the
// scene's music at once.
void kayitsounds::MusicToEngine() { eng::Audio::SetMusicVolume(music); }

void kayitsounds::OnLoad() {
    Saves::LoadAll();
    if (ilkgiris <= 0) {
        sound = 1;
        Kaydetkalt();
        music = 1;
        Kaydetkalt2();
        ilkgiris = 1;
        ilkgiriskayit();
    }
}

void kayitsounds::Reflect(eng::Reflector<kayitsounds>& r) { Saves::Reflect(r); }

}  // namespace game
