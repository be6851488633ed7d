/*
 * Describes each level's bank as a row of named slots, and uses that row to tie the names to two
 * lists of sources, effects and music. The row functions build the slots from small helpers,
 * `Reflect` binds them to list elements, and `OnStart` then sets one volume across each list. Slot
 * order matters, since it decides which element a name gets.
 */
#include "game/audio/SoundBank.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/reflect.h"
#include "game/progress/kayitsounds.h"

namespace game {
namespace {
using Kind = SoundBankRow::Kind;

using Slots = std::vector<SoundBankRow::Slot>;

// `prefix1`…`prefixN` as effect slots.
Slots Numbered(const std::string& prefix, int count) {
    Slots out;
    // Numbering starts at 1, so `Numbered("tuzak", 3)` gives tuzak1, tuzak2 and tuzak3.
    for (int i = 1; i <= count; ++i) out.push_back({prefix + std::to_string(i), Kind::Effect});
    return out;
}
Slots Effects(std::initializer_list<const char*> names) {
    Slots out;
    for (const char* n : names) out.push_back({n, Kind::Effect});
    return out;
}
Slots Music(const char* name) { return {{name, Kind::Music}}; }
Slots EffectList(const char* name) { return {{name, Kind::Effects}}; }

// A bank's slots in the order its fields are declared.
SoundBankRow Bank(std::initializer_list<Slots> runs) {
    SoundBankRow row;
    for (const Slots& run : runs) row.slots.insert(row.slots.end(), run.begin(), run.end());
    return row;
}
}  // namespace

void SoundBank::OnStart() {
    kayitsounds::Yuklekalt();
    kayitsounds::Yuklekalt2();
    for (auto& source : efektler) source->volume = kayitsounds::sound;
    for (auto& source : muzikler) source->volume = kayitsounds::music;
}

void SoundBank::Reflect(eng::Reflector<SoundBank>& r, SoundBankRow& row) {
    // Each list has its own counter, so a slot's place in the row is not its index. In
    // `labirentseslerRow`, "exitkapi" is effect 10 after five names and five numbered slots, and
    // "Arkaplansesi" right after it is music 0.
    size_t effect = 0, music = 0;
    for (const auto& slot : row.slots) {
        switch (slot.kind) {
            case Kind::Effect:
                r.element(slot.name, &SoundBank::efektler, effect++);
                break;
            case Kind::Music:
                r.element(slot.name, &SoundBank::muzikler, music++);
                break;
            case Kind::Effects:
                // Binds the whole list and leaves `effect` alone, so a row that also had single
                // effect slots would name the same elements twice.
                r.field(slot.name, &SoundBank::efektler);
                break;
        }
    }
}

SoundBankRow SoundBank::labirentseslerRow() {
    return Bank(
        {Effects({"anahtartoplamases", "yurumeses", "jumpscareses", "flashlight", "kargasesleri"}),
         Numbered("yaratik", 5), Effects({"exitkapi"}), Music("Arkaplansesi"),
         Music("Arkaplansesi2")});
}

SoundBankRow SoundBank::magaraseslerRow() {
    // The leading music slot takes no effect index: kapi1 is effect 0 and slender1 is effect 13,
    // while in `magara2seslerRow` slender1 is effect 0.
    return Bank({Music("Arkaplansesi"), Numbered("kapi", 10),
                 Effects({"bitirmekapi", "sesobj", "sesobj2"}), Numbered("slender", 5),
                 Effects({"anahtarses", "yurumeses"})});
}

SoundBankRow SoundBank::magara2seslerRow() {
    return Bank({Numbered("slender", 5), Numbered("kapi", 8),
                 Effects({"sesobj", "sesobj2", "exittiklama", "anahtarsesler", "yurumeses"}),
                 Music("arkaplan")});
}

SoundBankRow SoundBank::seslerh3Row() {
    return Bank({Music("Arkaplansesi"), Numbered("kapi", 9), Effects({"yurumeses", "slender"}),
                 Numbered("tuzak", 3)});
}

SoundBankRow SoundBank::newSeslerScriptRow() {
    return Bank({EffectList("sesler"), Music("arkaplan")});
}

}  // namespace game
