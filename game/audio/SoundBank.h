#pragma once
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
}

namespace game {

/// What one scene's sound bank lists: its sources in the order the bank declares them, each
/// taking the effects or the music volume.
struct SoundBankRow {
    enum class Kind {
        Effect,   ///< one source, effects volume
        Music,    ///< one source, music volume
        Effects,  ///< a list of any number of sources, effects volume
    };
    struct Slot {
        std::string name;
        Kind kind = Kind::Effect;
    };
    std::vector<Slot> slots;
};

/// A level's sound bank: when the level starts, the saved effects volume goes to every effect
/// source it lists and the saved music volume to every music source. Applied once; the
/// sliders live in the main menu, so the next level started picks up a change.
class SoundBank : public eng::Component, public eng::FamilyMember<SoundBankRow> {
public:
    /// Every effect source, in the bank's order (named slots and list alike).
    std::vector<eng::Ref<eng::AudioSource>> efektler;
    /// Every music source, in the bank's order.
    std::vector<eng::Ref<eng::AudioSource>> muzikler;

    void OnStart();

    static void Reflect(eng::Reflector<SoundBank>& r, SoundBankRow& row);

    static SoundBankRow labirentseslerRow();
    static SoundBankRow magaraseslerRow();
    static SoundBankRow magara2seslerRow();
    static SoundBankRow seslerh3Row();
    static SoundBankRow newSeslerScriptRow();
};

}  // namespace game
