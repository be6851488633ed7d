/*
 * Drives several exit doors from one class, with an `ExitDoorRow` choosing the differences. A tap
 * asks the row's objective function for a verdict: complete claims the level's ending and opens
 * the finish screen, incomplete brings up the timed hint or the notice. Start, frame and
 * reflection all split on `notice`, so a door binds either the hint fields or the notice fields.
 * The static helpers take their objects as arguments, which lets other screens share them.
 */
#include "game/levels/exitdoor.h"

#include "engine/audio/audio_source.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/interactables/MasaNew.h"
#include "game/interactables/Puzzle.h"
#include "game/interactables/gorevler.h"
#include "game/levels/LevelEnd.h"
#include "game/levels/keyler2.h"
#include "game/menu/appreview.h"
#include "game/progress/oylama.h"

namespace game {
namespace {
// Stored for Yes and No alike; it lies above the 5.0 limit in `PromptPending`, so either answer
// ends the prompt.
constexpr float answered = 10.0f;
// The prompt is offered until the player has answered it once, in any level.
bool PromptPending() { return oylama::rateprefs <= 5.0f; }

// The reference is taken by value because the coroutine outlives the call that starts it; a C++
// reference parameter could dangle by the end of the wait.
eng::Sequence HideNoticeLater(eng::Ref<eng::Object> notice) {
    co_await eng::Wait(4.0f);
    notice->SetActive(false);
}
}  // namespace

void ExitDoor::OnStart() {
    bitirmeui->SetActive(false);
    if (row().notice) {
        bitirmeobj->SetActive(false);
    } else {
        saniye = 0;
        find->SetActive(false);
    }
    kapises = object().GetComponent<eng::AudioSource>();
    rateui->SetActive(false);
    // Done at start so that the saved answer is in place before a tap makes `PromptPending` read
    // it.
    oylama::Yuklerate();
    // `Baslangic` uses `find`, which is bound only for hint doors, so a row must not combine
    // `once` with `notice`.
    if (row().once) {
        Baslangic();
        tiklamasayisi = 0;
    }
}

void ExitDoor::OnFrame() {
    if (row().notice) return;
    // From 10 the timer takes about 3 s to reach 7. On the crossing frame both blocks run: 7.01
    // less 0.02 gives 6.99, and the second block hides the hint in the same frame.
    if (saniye >= 7.0f) {
        saniye -= eng::Time::delta();
        find->SetActive(true);
    }
    // Below 7 the timer simply keeps falling, with the hint hidden, until `Baslangic` sets it to
    // 10 again.
    if (saniye < 7.0f) {
        saniye -= eng::Time::delta();
        find->SetActive(false);
    }
}

void ExitDoor::OnTap() {
    // A caught or starved player's door is shut: that ending is on screen already.
    if (LevelEnd::Claimed() == LevelEnd::Ending::Death) return;
    switch (row().objective()) {
        case DoorObjective::Complete:
            if (row().once && tiklamasayisi != 0) return;
            // Claiming Finish a second time succeeds, which is what lets doors without `once`
            // reopen their screen on later taps.
            if (!LevelEnd::Claim(LevelEnd::Ending::Finish, object())) return;
            OpenFinish();
            tiklamasayisi = 1;
            return;
        case DoorObjective::Incomplete:
            if (!row().notice) return Baslangic();
            bitirmetext->text = "You must find 7 puzzle pieces!";
            bitirmeobj->SetActive(true);
            Kapama();
            return;
        case DoorObjective::Neither:
            return;
    }
}

void ExitDoor::Baslangic() {
    // Hidden only for the moment: the next `OnFrame` finds the timer at 10 and shows the hint. A
    // tap during the hint restarts the full time.
    find->SetActive(false);
    saniye = 10.0f;
}

// Every early tap starts its own wait, so the first one to end hides the notice.
void ExitDoor::Kapama() { StartSequence(HideNoticeLater(bitirmeobj)); }

void ExitDoor::OpenFinish() { OpenFinishScreen(kapises, levo, bitirmeui, rateui); }

void ExitDoor::OpenFinishScreen(const eng::Ref<eng::AudioSource>& kapises,
                                const eng::ClipName& levo, const eng::Ref<eng::Object>& screen,
                                const eng::Ref<eng::Object>& rateui) {
    kapises->PlayOneShot(levo);
    screen->SetActive(true);
    if (PromptPending()) rateui->SetActive(true);
}

void ExitDoor::YesTiklama() { Yes(bitirmeui, rateui); }
void ExitDoor::NoTiklama() { No(bitirmeui, rateui); }

void ExitDoor::Yes(const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui) {
    rateui->SetActive(false);
    screen->SetActive(true);
    oylama::rateprefs = answered;
    // Stored before the review request goes out, so the answer is kept whatever becomes of that
    // request.
    oylama::Kaydetrate();
    appreview::instance->RequestReviewsvoid();
}

void ExitDoor::No(const eng::Ref<eng::Object>& screen, const eng::Ref<eng::Object>& rateui) {
    screen->SetActive(true);
    rateui->SetActive(false);
    oylama::rateprefs = answered;
    oylama::Kaydetrate();
}

void ExitDoor::Reflect(eng::Reflector<ExitDoor>& r, ExitDoorRow& row) {
    r.state("kapises", &ExitDoor::kapises).field("levo", &ExitDoor::levo);
    if (row.notice)
        r.field("bitirmetext", &ExitDoor::bitirmetext).field("bitirmeobj", &ExitDoor::bitirmeobj);
    // The row supplies the name because the same member is bound as `bitirmemenu` for some doors
    // and `bitirmeui` for others.
    r.field(row.screenField, &ExitDoor::bitirmeui).field("rateui", &ExitDoor::rateui);
    if (!row.notice) r.field("find", &ExitDoor::find).state("saniye", &ExitDoor::saniye);
    if (row.once) r.state("tiklamasayisi", &ExitDoor::tiklamasayisi);
    if (row.once) r.handler("Baslangic", &ExitDoor::Baslangic);
    if (row.notice) r.handler("Kapama", &ExitDoor::Kapama);
    r.handler("YesTiklama", &ExitDoor::YesTiklama).handler("NoTiklama", &ExitDoor::NoTiklama);
}

namespace {
// Takes a function, not a number, so that the count is read afresh at each tap. Six pieces are
// still incomplete; seven or more complete the door.
ExitDoorRow PuzzleDoorRow(std::function<int32_t()> pieces) {
    ExitDoorRow row;
    row.screenField = "bitirmemenu";
    row.notice = true;
    row.objective = [pieces = std::move(pieces)] {
        return pieces() > 6 ? DoorObjective::Complete : DoorObjective::Incomplete;
    };
    return row;
}
}  // namespace

ExitDoorRow ExitDoor::bitirmekapi3Row() {
    return PuzzleDoorRow([] { return Puzzle::puzzle; });
}

ExitDoorRow ExitDoor::bitirmehospitalRow() {
    return PuzzleDoorRow([] { return gorevler::instance->puzzlesayi; });
}

ExitDoorRow ExitDoor::bitirme2Row() {
    ExitDoorRow row;
    row.screenField = "bitirmeui";
    row.once = true;
    row.objective = [] {
        const int32_t v = MasaNew::instance->vasecount;
        const int32_t b = MasaNew::instance->broomcount;
        // The match is exact: 7 and 1 complete, 6 and 1 or 7 and 0 incomplete, while 8 and 1 or 7
        // and 2 fall through to Neither.
        if (v == 7 && b == 1) return DoorObjective::Complete;
        if (v < 7 || b <= 0) return DoorObjective::Incomplete;
        return DoorObjective::Neither;
    };
    return row;
}

ExitDoorRow ExitDoor::bitirmeRow() {
    ExitDoorRow row;
    row.screenField = "bitirmeui";
    // Repeatable: each tap with the five keys plays the sound and shows the screen again.
    row.objective = [] {
        const int32_t n = keyler2::anahtarsayilari;
        // Four keys arm the hint and five open the screen; a count of six would make the tap do
        // nothing.
        if (n == 5) return DoorObjective::Complete;
        if (n <= 4) return DoorObjective::Incomplete;
        return DoorObjective::Neither;
    };
    return row;
}

}  // namespace game
