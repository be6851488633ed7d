#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng

namespace game {

/// What a tap on an exit door finds.
enum class DoorObjective {
    Complete,    ///< open the finish screen
    Incomplete,  ///< show the hint (or the notice)
    Neither,     ///< nothing happens
};

/// What one exit door differs in: the objective it tests, what its finish screen is called,
/// and how it answers an early tap.
struct ExitDoorRow {
    /// The finish screen's field: "bitirmeui" or "bitirmemenu".
    std::string screenField = "bitirmeui";
    /// Reads the level's objective counters.
    std::function<DoorObjective()> objective = [] { return DoorObjective::Neither; };
    /// An early tap shows a notice text for 4 s (`bitirmetext`, `bitirmeobj`) instead of arming
    /// the hint timer (`find`, `saniye`).
    bool notice = false;
    /// The finish screen opens only once (`tiklamasayisi`); the hint then arms at start too.
    bool once = false;
};

/// The exit doors: a tap with the level's objective complete plays the door's sound and opens
/// the finish screen, with the rating prompt on top until the player has answered it once;
/// an early tap shows the hint. The doors pay nothing themselves.
class ExitDoor : public eng::Component, public eng::FamilyMember<ExitDoorRow> {
public:
    /// The door's own source, fetched at start.
    eng::Ref<eng::AudioSource> kapises;
    eng::ClipName levo;
    /// The finish screen (`bitirmeui` or `bitirmemenu` by the row).
    eng::Ref<eng::Object> bitirmeui;
    eng::Ref<eng::Object> rateui;
    /// Hint doors: the hint, shown while `saniye` ≥ 7.
    eng::Ref<eng::Object> find;
    /// Hint timer, seconds.
    float saniye = 0;
    /// Once-only doors: 1 once the finish screen has been opened.
    int32_t tiklamasayisi = 0;
    /// Notice doors: the early-tap notice and its text.
    eng::Ref<eng::Text> bitirmetext;
    eng::Ref<eng::Object> bitirmeobj;

    void OnStart();
    void OnFrame();
    void OnTap();

    /// Arms the hint for about 3 s.
    void Baslangic();
    /// Hides the notice 4 s after an early tap.
    void Kapama();
    /// Rating prompt buttons.
    void YesTiklama();
    void NoTiklama();

    static void Reflect(eng::Reflector<ExitDoor>& r, ExitDoorRow& row);
    /// The haunted house's door and the hospital's: seven puzzle pieces (or more), opened as
    /// often as tapped; an early tap shows the 4 s notice.
    static ExitDoorRow bitirmekapi3Row();
    static ExitDoorRow bitirmehospitalRow();

    /// The maze's door: seven vases and the broom on the table, opened once.
    static ExitDoorRow bitirme2Row();
    /// The first cave's door: exactly five keys, opened as often as tapped.
    static ExitDoorRow bitirmeRow();

    /// Opening a finish screen: the door's sound, the screen, and the rating prompt on top
    /// while it is unanswered.
    static void OpenFinishScreen(const eng::Ref<eng::AudioSource>& kapises,
                                 const eng::ClipName& levo, const eng::Ref<eng::Object>& screen,
                                 const eng::Ref<eng::Object>& rateui);

    /// The rating prompt's answers, shared with the creature's death screen: the prompt
    /// goes, the screen under it stays, and the answer is saved.
    static void Yes(const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui);
    static void No(const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui);

private:
    void OpenFinish();
};

}  // namespace game
