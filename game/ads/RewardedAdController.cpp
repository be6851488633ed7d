/*
 * Loads, shows and pays out rewarded ads for several placements with one component class, driven
 * by a table. Members builds a row per registered name, and the methods read row() for what
 * differs between placements. OnLoad claims the row's instance, OnStart requests an ad, and
 * LoadSequence keeps its id in rewardedAd. ShowRewardedAd checks that id and starts ShowSequence,
 * which calls KatKazan1 when the platform reports a reward. KatKazan1 adds the coins, then runs
 * the menu effect or starts k for the level controller.
 */
#include "game/ads/RewardedAdController.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/reflect.h"
#include "game/ads/reklamtik.h"
#include "game/levels/keys.h"
#include "game/menu/menu.h"
#include "game/progress/coinSistem.h"
#include "game/progress/surehesap.h"

namespace game {
namespace {
using Row = RewardedAdRow;
using Unit = RewardedAdRow::Unit;

constexpr float kLevelDelay = 1.5f;
constexpr float kCooldownSeconds = 59.0f;

// Default stream formatting drops trailing zeros, so 10.0 is logged as "10" and 0.5 as "0.5".
std::string AmountText(double amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}

/// Starts `handler` of the level controller by name: for the controllers whose sequence is
/// reached through one of their handlers.
std::function<void(eng::Component&)> ByHandler(std::string handler) {
    // The name is captured by value because the returned function is stored in a row and runs
    // later. The handler is looked up on each call, so a wrong name shows as a logged error at
    // reward time, not at registration.
    return [handler](eng::Component& c) {
        const eng::ClassInfo* info = eng::Registry::Get().Of(c);
        const eng::HandlerInfo* h = info ? info->FindHandler(handler) : nullptr;
        if (!h) return eng::Log::Error(c.typeName(), " has no ", handler, " for its ad to start");
        h->call(&c, 0);
    };
}

}  // namespace

void RewardedAdController::OnLoad() {
    // The Unit value is the index into adUnitIds: Finish 0, Death 1, Menu 2. Reordering the enum
    // would change which id a member requests.
    _adUnitId = eng::Settings::Current().adUnitIds[static_cast<size_t>(row().unit)];
    if (row().instance && row().instance.get() != this) {
        removed_ = true;
        eng::Destroy(*this);
        return;
    }
    row().instance = this;
}

void RewardedAdController::OnStart() {
    // Keeps a duplicate marked in OnLoad from requesting an ad of its own.
    if (removed_) return;
    coinSistem::Yuklecoin();
    if (!row().buttonField.empty()) {
        surehesap::Yuklekalt();
        surehesap::Yuklekalt2();
    }
    LoadRewardedAd();
}

void RewardedAdController::OnFrame() {
    // Reflect binds odreklam only for a row with a buttonField, so other members must return
    // before it is used.
    if (row().buttonField.empty()) return;
    // Minutes 0 and seconds 59 hide the button; 0 and 0 show it. A mix such as minutes 1 and
    // seconds 0 meets neither test and leaves the button as it was.
    if (surehesap::dakika >= 0 && surehesap::saniye > 0)
        odreklam->SetActive(false);
    else if (surehesap::dakika <= 0 && surehesap::saniye <= 0)
        odreklam->SetActive(true);
}

void RewardedAdController::LoadRewardedAd() {
    // The id returns to 0 before the new load starts, so ShowRewardedAd does nothing until
    // LoadSequence has stored a new one.
    if (rewardedAd != 0) {
        eng::RewardedAds::Get().Destroy(rewardedAd);
        rewardedAd = 0;
    }
    eng::Log::Info("Loading the rewarded ad.");
    StartSequence(LoadSequence());
}

eng::Sequence RewardedAdController::LoadSequence() {
    // A coroutine local, so the list stays alive while the load is suspended.
    const std::vector<std::string> keywords{eng::Settings::Current().adKeyword};
    const eng::AdLoadResult result = co_await eng::Ads::Load(_adUnitId, keywords);
    if (!result.ok()) {
        eng::Log::Error("Rewarded ad failed to load an ad with error : ", result.error);
        co_return;
    }
    eng::Log::Info("Rewarded ad loaded with response : ", result.responseInfo);
    rewardedAd = result.ad;
}

void RewardedAdController::ShowRewardedAd() {
    if (removed_) return;
    // Only a row with cooldownGate looks at `saniye2`; the main-menu ad's cooldown acts through
    // its button in OnFrame instead.
    if (row().cooldownGate && surehesap::saniye2 > 0) return;
    if (rewardedAd == 0 || !eng::RewardedAds::Get().CanShow(rewardedAd)) return;
    StartSequence(ShowSequence());
}

eng::Sequence RewardedAdController::ShowSequence() {
    const eng::AdShowResult shown = co_await eng::Ads::Show(rewardedAd);
    if (!shown.rewarded()) co_return;
    KatKazan1();
    eng::Log::Info("Rewarded ad rewarded the user. Type: ", shown.reward.type,
                   ", amount: ", AmountText(shown.reward.amount), ".");
}

void RewardedAdController::KatKazan1() {
    // Placement 0 pays whatever button was tapped last. OlmeReklam2 has placement 3, so its 50
    // coins are paid only while `reklamtiklama` is 3. A mismatch skips the payment but still
    // reaches the reload below.
    if (row().placement == 0 || reklamtik::reklamtiklama == row().placement) {
        if (row().coins > 0) {
            coinSistem::coin += row().coins;
            coinSistem::Kaydetcoin();
        }
        if (row().menuEffect) row().menuEffect();
        // StartSequence is given k, which begins with a wait, so the level's own sequence does not
        // run at once.
        if (row().levelSequence) StartSequence(k());
    }
    // Destroys the ad just shown before asking for the next.
    if (row().reload) LoadRewardedAd();
}

eng::Sequence RewardedAdController::k() {
    co_await eng::Wait(kLevelDelay);
    // The reference is read after the wait because the controller may have gone in the meantime.
    if (eng::Component* c = levelController.get())
        row().levelSequence(*c);
    else
        eng::Log::Error(typeName(), ": its level controller ", row().controllerField, " is gone");
}

// Takes one row at a time: levelController is bound as `keyler` for OdReklam but as `keyler2_` for
// OlmeReklam2. Menu rows have an empty controllerField and skip that binding.
void RewardedAdController::Reflect(eng::Reflector<RewardedAdController>& r, RewardedAdRow& row) {
    // Members call controllers of different classes under different field names.
    if (!row.controllerField.empty())
        r.component(row.controllerField, &RewardedAdController::levelController,
                    row.controllerType);
    if (!row.buttonField.empty()) r.field(row.buttonField, &RewardedAdController::odreklam);
    r.statics("instance", &row.instance)
        .state("_adUnitId", &RewardedAdController::_adUnitId)
        .handler("LoadRewardedAd", &RewardedAdController::LoadRewardedAd)
        .handler("ShowRewardedAd", &RewardedAdController::ShowRewardedAd)
        .handler("KatKazan1", &RewardedAdController::KatKazan1);
}

std::vector<std::pair<std::string, RewardedAdRow>> RewardedAdController::Members() {
    // Common ground of the menu rows: the Finish unit and a reload after the reward. Callers
    // change the returned row where they differ.
    const auto inMenu = [](int32_t placement, float coins, std::function<void()> effect) {
        Row row;
        row.unit = Unit::Finish;
        row.placement = placement;
        row.coins = coins;
        row.menuEffect = std::move(effect);
        row.reload = true;
        return row;
    };
    // A map's ad plays its level once: the buy dialog closes and the level starts.
    const auto mapAd = [&inMenu](const Level& level) {
        // The level is copied into the effect, which is kept in the row and runs after Members has
        // returned. The coins are 0, so KatKazan1 leaves the wallet alone.
        return inMenu(level.adPlacement, 0, [level] {
            menu::instance->CloseMapDialog(level);
            menu::instance->PlayLevel(level);
        });
    };

    // A level's ad starts a sequence of its level controller, named by a field of that type.
    struct LevelAd {
        const char* name;
        Unit unit;
        int32_t placement;
        float coins;
        const char* field;
        const char* type;
        std::function<void(eng::Component&)> sequence;
        bool reload = false;
    };
    const LevelAd levelAds[] = {
        {"OdReklam", Unit::Finish, 0, 100, "keyler", "keys",
         [](eng::Component& c) {
             // The static_cast checks nothing at run time; it relies on this entry's type being
             // `keys`.
             auto& maze = static_cast<keys&>(c);
             maze.StartSequence(maze.BitirmeZamans());
         },
         true},
        {"OdReklam2", Unit::Finish, 0, 100, "keyler", "keyler2", ByHandler("BitirmeZaman")},
        {"OdReklam3", Unit::Finish, 0, 50, "keyler", "ma2bitirme3", ByHandler("BitirmeZaman")},
        {"OdReklam4", Unit::Finish, 0, 100, "keyler", "ma3bitirme3", ByHandler("BitirmeOyunTik")},
        {"OlmeReklam", Unit::Death, 1, 50, "keyler", "keys",
         [](eng::Component& c) {
             auto& maze = static_cast<keys&>(c);
             maze.StartSequence(maze.BitirmeZamans2());
         }},
        {"OlmeReklam2", Unit::Death, 3, 50, "keyler2_", "keyler2", ByHandler("BitirmeZaman2")},
        {"OlmeReklam3", Unit::Death, 4, 20, "ma2bitirme3_", "ma2bitirme3",
         ByHandler("BitirmeOlme")},
        {"OlmeReklam4", Unit::Death, 5, 50, "ma3bitirme3_", "ma3bitirme3", ByHandler("OlmeTik")},
    };

    std::vector<std::pair<std::string, Row>> out;
    for (const LevelAd& ad : levelAds) {
        Row row;
        row.unit = ad.unit;
        row.placement = ad.placement;
        row.coins = ad.coins;
        row.controllerField = ad.field;
        row.controllerType = ad.type;
        row.levelSequence = ad.sequence;
        row.reload = ad.reload;
        out.emplace_back(ad.name, std::move(row));
    }

    // Sets the cooldown to 0 minutes 59 seconds before the save calls, which makes OnFrame hide
    // the button.
    Row anaMenu = inMenu(2, 125, [] {
        surehesap::saniye = kCooldownSeconds;
        surehesap::dakika = 0;
        surehesap::Kaydetkalt();
        surehesap::Kaydetkalt2();
        menu::instance->WatchAdKapa();
    });
    anaMenu.unit = Unit::Menu;
    anaMenu.buttonField = "odreklam";
    out.emplace_back("AnaMenuOdullu", std::move(anaMenu));
    // Setting `saniye2` to 59 makes ShowRewardedAd refuse this member until the value is down to
    // 0.
    Row second = inMenu(6, 50, [] {
        surehesap::saniye2 = kCooldownSeconds;
        surehesap::Kaydetsaniye2();
        surehesap::Kaydetdakika2();
    });
    second.cooldownGate = true;
    out.emplace_back("OdReklam5", std::move(second));
    // A level with an empty ad name gets no member.
    for (const Level& l : Levels())
        if (!l.ad.empty()) out.emplace_back(l.ad, mapAd(l));
    return out;
}

}  // namespace game
