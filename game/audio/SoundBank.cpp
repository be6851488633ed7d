/*
 * Sets the volumes of a level's sound sources and describes, for five kinds of bank, which named
 * slots feed the two source lists. A row function builds the ordered slots, Reflect binds each
 * slot to a place in `efektler` or `muzikler`, and OnStart then runs over both lists without
 * needing the names.
 */
#include "game/audio/SoundBank.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/reflect.h"
#include "game/progress/kayitsounds.h"

namespace game {
namespace {
using Kind = SoundBankRow::Kind;

// `prefix1`…`prefixN` as slots of one kind.
void Numbered(SoundBankRow& row, const std::string& prefix, int count, Kind kind) {
    // Counts from 1, so the prefix "kapi" with a count of 8 gives kapi1 to kapi8.
    for (int i = 1; i <= count; ++i) row.slots.push_back({prefix + std::to_string(i), kind});
}
void Effects(SoundBankRow& row, std::initializer_list<const char*> names) {
    for (const char* n : names) row.slots.push_back({n, Kind::Effect});
}
}  // namespace

void SoundBank::OnStart() {
    // Both loads come before the loops, which copy `sound` and `music` once; a later change to
    // either does not reach these sources.
    kayitsounds::Yuklekalt();
    kayitsounds::Yuklekalt2();
    for (auto& source : efektler) source->volume = kayitsounds::sound;
    for (auto& source : muzikler) source->volume = kayitsounds::music;
}

void SoundBank::Reflect(eng::Reflector<SoundBank>& r, SoundBankRow& row) {
    // Each list has its own counter, so music slots leave no gaps among the effects. In
    // magaraseslerRow, Arkaplansesi is `muzikler` 0, kapi1 to kapi10 are `efektler` 0 to 9, and
    // bitirmekapi is `efektler` 10.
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
                // Effect slots would bind them to elements of this same list.
                r.field(slot.name, &SoundBank::efektler);
                break;
        }
    }
}

// The order of the calls fixes the indices: the five names take effects 0 to 4, yaratik1 to
// yaratik5 take 5 to 9, and exitkapi takes 10.
SoundBankRow SoundBank::labirentseslerRow() {
    SoundBankRow row;
    Effects(row, {"anahtartoplamases", "yurumeses", "jumpscareses", "flashlight", "kargasesleri"});
    Numbered(row, "yaratik", 5, Kind::Effect);
    Effects(row, {"exitkapi"});
    row.slots.push_back({"Arkaplansesi", Kind::Music});
    row.slots.push_back({"Arkaplansesi2", Kind::Music});
    return row;
}

SoundBankRow SoundBank::magaraseslerRow() {
    SoundBankRow row;
    row.slots.push_back({"Arkaplansesi", Kind::Music});
    Numbered(row, "kapi", 10, Kind::Effect);
    Effects(row, {"bitirmekapi", "sesobj", "sesobj2"});
    Numbered(row, "slender", 5, Kind::Effect);
    Effects(row, {"anahtarses", "yurumeses"});
    return row;
}

SoundBankRow SoundBank::magara2seslerRow() {
    SoundBankRow row;
    Numbered(row, "slender", 5, Kind::Effect);
    Numbered(row, "kapi", 8, Kind::Effect);
    Effects(row, {"sesobj", "sesobj2", "exittiklama", "anahtarsesler", "yurumeses"});
    row.slots.push_back({"arkaplan", Kind::Music});
    return row;
}

SoundBankRow SoundBank::seslerh3Row() {
    SoundBankRow row;
    row.slots.push_back({"Arkaplansesi", Kind::Music});
    Numbered(row, "kapi", 9, Kind::Effect);
    Effects(row, {"yurumeses", "slender"});
    Numbered(row, "tuzak", 3, Kind::Effect);
    return row;
}

// The one row with a list slot; it has no single effects beside it.
SoundBankRow SoundBank::newSeslerScriptRow() {
    SoundBankRow row;
    row.slots.push_back({"sesler", Kind::Effects});
    row.slots.push_back({"arkaplan", Kind::Music});
    return row;
}

}  // namespace game
