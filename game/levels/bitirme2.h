#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/reflect.h"

namespace eng {
class AudioSource;
}

namespace game {
/// The maze's exit door: with seven vases and the broom on the table it opens the finish
/// screen once; earlier taps show the hint.
class bitirme2 : public eng::Component {
public:
    /// The door's own source, fetched at start.
    eng::Ref<eng::AudioSource> kapises;
    eng::ClipName levo;
    eng::Ref<eng::Object> bitirmeui;
    eng::Ref<eng::Object> rateui;
    eng::Ref<eng::Object> find;
    /// Hint timer, seconds: the hint shows while it is 7 or more.
    float saniye = 0;
    /// 1 once the finish screen has been opened.
    int32_t tiklamasayisi = 0;

    void OnStart();
    void OnFrame();
    void OnTap();

    /// Arms the hint for about 3 s.
    void Baslangic();
    /// Rating prompt buttons.
    void YesTiklama();
    void NoTiklama();

    static void Reflect(eng::Reflector<bitirme2>& r);
};

}  // namespace game
