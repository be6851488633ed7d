/*
 * Runs an exit door that reads the `MasaNew` counts on each tap: when they are complete it opens
 * the finish screen once, and when they fall short it rearms the hint timer. Shared door work is
 * delegated to `ExitDoor`, which is handed this component's own fields.
 */
#include "game/levels/bitirme2.h"

#include "engine/audio/audio_source.h"
#include "game/interactables/MasaNew.h"
#include "game/levels/exitdoor.h"

namespace game {
void bitirme2::OnStart() {
    bitirmeui->SetActive(false);
    saniye = 0;
    find->SetActive(false);
    ExitDoor::Start(*this, kapises, bitirmeui, rateui);
    // Replaces the zero just put in `saniye` with 10, so the hint also appears at level start.
    Baslangic();
    tiklamasayisi = 0;
}

void bitirme2::OnFrame() { ExitDoor::HintFrame(saniye, find); }

void bitirme2::OnTap() {
    const int32_t v = MasaNew::instance->vasecount;
    const int32_t b = MasaNew::instance->broomcount;
    // Counts of 7 and 1 open the screen; 6 and 1, or 7 and 0, rearm the hint. A second tap at 7
    // and 1 matches neither branch, nor does 8 and 1, so nothing happens.
    if (v == 7 && b == 1 && tiklamasayisi == 0) {
        ExitDoor::OpenFinish(kapises, levo, bitirmeui, rateui);
        tiklamasayisi = 1;
    } else if (v < 7 || b <= 0) {
        Baslangic();
    }
}

void bitirme2::Baslangic() {
    find->SetActive(false);
    saniye = 10.0f;
}

void bitirme2::YesTiklama() { ExitDoor::Yes(bitirmeui, rateui); }

void bitirme2::NoTiklama() { ExitDoor::No(bitirmeui, rateui); }

void bitirme2::Reflect(eng::Reflector<bitirme2>& r) {
    r.field("kapises", &bitirme2::kapises)
        .field("levo", &bitirme2::levo)
        .field("bitirmeui", &bitirme2::bitirmeui)
        .field("rateui", &bitirme2::rateui)
        .field("find", &bitirme2::find)
        .field("saniye", &bitirme2::saniye)
        .field("tiklamasayisi", &bitirme2::tiklamasayisi)
        .handler("Baslangic", &bitirme2::Baslangic)
        .handler("YesTiklama", &bitirme2::YesTiklama)
        .handler("NoTiklama", &bitirme2::NoTiklama);
}

}  // namespace game
