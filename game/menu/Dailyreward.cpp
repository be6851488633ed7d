/*
 * Runs the daily reward: decides whether a claim is due, hands out the next gift of a fixed
 * sequence and shows what has been collected. Two saved values drive it, the time of the last
 * claim and the position in the sequence. A refresh of the button hides every collected mark, so
 * the marks have to be redrawn after it, at start and after a claim alike.
 */
#include "game/menu/Dailyreward.h"

#include <array>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/culture.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"
#include "game/levels/levels.h"
#include "game/menu/menu.h"
#include "game/progress/coinSistem.h"
#include "game/progress/slendermankayt.h"

namespace game {

namespace {

constexpr const char* kLastClaimTime = "LastClaimTime";
// Held in `lastTime`, read and written by the claim itself.
constexpr eng::SaveKeyFacts<std::string> kLastClaimTimeKey{
    .key = kLastClaimTime,
    .meaning =
        "Time of the last daily-reward claim in the culture's general date-and-time "
        "form; \"\" means never claimed."};

void AddCoins(float amount) {
    coinSistem::coin += amount;
    coinSistem::Kaydetcoin();
}

void Unlock(float& flag, void (*save)()) {
    // Already owned or not, the same value is written again; nothing is refunded.
    flag = 5;
    // The routine takes no argument, so the flag has to hold its new value before this call.
    save();
}

// A level given away: its map's key is written as a purchase would.
void UnlockLevel(std::string_view scene) {
    const Level* level = FindLevel(scene);
    assert(level && level->unlocked);
    Unlock(*level->unlocked, level->save);
}

struct Gift {
    void (*give)();
    const char* log;
};

// The gift sequence; index = whichgift at the moment of the claim.
const std::array<Gift, 8>& Gifts() {
    // The saved position indexes this list, so reordering it changes what returning players get
    // next. Position 0 pays 250 coins, position 3 opens "garden", and position 7 pays 250 on each
    // further claim.
    static const std::array<Gift, 8> gifts{{
        {[] { AddCoins(250); }, "+250 coin ödül verildi"},
        {[] { AddCoins(500); }, "+500 coin ödül verildi"},
        {[] {
             Unlock(slendermankayt::slenderman2satinalim,
                    slendermankayt::KaydetSlendermanSatinAlim2);
         },
         "DEMON HUNTER"},
        {[] { UnlockLevel("garden"); }, "HAUNTED HOUSE"},
        {[] { AddCoins(1000); }, "+1000 COİN"},
        {[] { UnlockLevel("newForest"); }, "HOSPİTAL"},
        {[] { AddCoins(2500); }, "+2.500 COİN"},
        {[] { AddCoins(250); }, "+250 coin ödül verildi"},
    }};
    return gifts;
}

int GiftIndex() {
    // A hand-edited store may hold anything; the sequence has eight gifts.
    const float w = std::floor(Dailyreward::whichgift);
    // Out-of-range values go to the nearest end: 2.6 gives 2, -1 gives 0 and 12 gives 7.
    return w < 0 ? 0 : w > 7 ? 7 : static_cast<int>(w);
}

}  // namespace

void Dailyreward::Reflect(eng::Reflector<Dailyreward>& r) {
    eng::SaveKeys::Declare(kLastClaimTimeKey.Info("Dailyreward", "lastTime"));
    whichgiftKey::Reflect(r);
    r.field("Claimbutton", &Dailyreward::Claimbutton)
        .field("timeLeft", &Dailyreward::timeLeft)
        .field("gifts_collected", &Dailyreward::gifts_collected)
        .state("lastTime", &Dailyreward::lastTime)
        .field("dailyreward_taken_obj", &Dailyreward::dailyreward_taken_obj)
        .field("dailyrewardsalt", &Dailyreward::dailyrewardsalt)
        .field("dailyreward_uyari", &Dailyreward::dailyreward_uyari)
        .statics("instance", &Dailyreward::instance)
        .handler("OncLaimButtonPress", &Dailyreward::OncLaimButtonPress)
        .handler("DailyReward_TakenKapa", &Dailyreward::DailyReward_TakenKapa)
        .handler("Duzenle", &Dailyreward::Duzenle)
        .handler("ButtonDuzenle", &Dailyreward::ButtonDuzenle);
}

void Dailyreward::OnLoad() { instance = this; }

void Dailyreward::OnStart() {
    menu::Yukledilsecme();
    Yuklewhichgift();
    dailyreward_taken_obj->SetActive(false);
    ButtonDuzenle();
    Duzenle();
    for (auto& picture : dailyrewardsalt) picture->SetActive(false);
}

void Dailyreward::OncLaimButtonPress() { ClaimGift(); }

void Dailyreward::DailyReward_TakenKapa() { dailyreward_taken_obj->SetActive(false); }

void Dailyreward::Duzenle() {
    // Only switches marks on. With whichgift at 3, marks 0, 1 and 2 show; a list shorter than the
    // position is simply shown whole.
    for (size_t i = 0; i < gifts_collected.size() && static_cast<float>(i) < whichgift; ++i)
        gifts_collected[i]->SetActive(true);
}

void Dailyreward::ButtonDuzenle() {
    lastTime = eng::Prefs::GetString(kLastClaimTime);
    eng::DateTime last = eng::DateTime::Min();
    if (!lastTime.empty()) {
        const eng::Culture& culture = eng::Culture::Current();
        if (auto parsed = culture.ParseDateTime(lastTime))
            last = *parsed;
        else
            // Written under another culture (the player changed region since): a claim is
            // due rather than never again.
            eng::Log::Warning("LastClaimTime \"", lastTime, "\" is not a ", culture.name,
                              " date and time; the daily reward counts as never claimed");
    }
    // Today is the start of the current day, so a claim at 23:50 is due again ten minutes later,
    // while one at 09:00 blocks the rest of its day. An empty or unreadable time leaves the
    // minimum date, which makes the claim due.
    const bool due = eng::Clock::Today() > last;
    Claimbutton->interactable = due;
    dailyreward_uyari->SetActive(due);
    if (!due) timeLeft->text = GetTimeToNextClaim();
    for (auto& mark : gifts_collected) mark->SetActive(false);
}

std::string Dailyreward::GetTimeToNextClaim() const {
    // Counts down to the coming midnight: at 21:30 the text says 2 hours and 30 minutes.
    const eng::TimeSpan d = eng::Clock::Today().AddDays(1) - eng::Clock::Now();
    return std::to_string(d.WholeHours()) + " hours and " + std::to_string(d.MinutesPart()) +
           " minutes left to claim next prize";
}

// No date is checked here; the button is what holds back an early claim. The new time must be
// stored before ButtonDuzenle, which reads it back to decide whether a claim is due, and Duzenle
// comes last to show the marks again.
void Dailyreward::ClaimGift() {
    Odulver();
    Claimbutton->interactable = false;
    timeLeft->text = GetTimeToNextClaim();
    eng::Prefs::SetString(kLastClaimTime,
                          eng::Culture::Current().FormatDateTime(eng::Clock::Now()));
    ButtonDuzenle();
    Duzenle();
}

void Dailyreward::Odulver() {
    // Taken before whichgift moves on, so the gift and its picture belong to the same position.
    const int index = GiftIndex();
    const Gift& gift = Gifts()[index];
    gift.give();
    eng::Log::Info(gift.log);
    dailyreward_taken_obj->SetActive(true);
    if (index < static_cast<int>(dailyrewardsalt.size())) dailyrewardsalt[index]->SetActive(true);
    // Stops at 7, the last gift, which then repeats; the save follows so that it stores the
    // advanced position.
    if (whichgift < 7) whichgift += 1;
    Kaydetwhichgift();
}

}  // namespace game
