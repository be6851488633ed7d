#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

class RewardedAdController;

/// What one rewarded-ad placement differs in.
struct RewardedAdRow {
    /// Which of the three ad-unit settings the member asks for.
    enum class Unit : uint8_t { Finish = 0, Death = 1, Menu = 2 };
    Unit unit = Unit::Finish;
    /// The placement number its button must have set (`reklamtik`); 0 = none needed.
    int32_t placement = 0;
    /// Coins the reward adds to the wallet.
    float coins = 0;
    /// Level members: the field naming the level controller, that controller's registered
    /// name, and what `k` starts on it 1.5 s after the reward.
    std::string controllerField;
    std::string controllerType;
    std::function<void(eng::Component&)> levelSequence;
    /// Menu members: what the reward does after the coins (cooldowns, menu calls).
    std::function<void()> menuEffect;
    /// The second coin ad: refuses to show while its cooldown runs.
    bool cooldownGate = false;
    /// The main-menu coin ad: loads its cooldown at start and keeps this button hidden
    /// while the cooldown runs ("" for every other member).
    std::string buttonField;
    /// Asks for a fresh ad after a reward.
    bool reload = false;

    /// The live controller of this member.
    eng::Ref<RewardedAdController> instance;
};

/// The rewarded-ad controllers: each placement's member asks the platform for one ad when its
/// scene starts, shows it when its watch-ad button calls `ShowRewardedAd`, and pays its reward
/// in `KatKazan1` when the platform says the user earned it. A failed load is logged and not
/// retried, so that placement's button does nothing until its scene loads again.
class RewardedAdController : public eng::Component, public eng::FamilyMember<RewardedAdRow> {
public:
    /// Level members: the level controller `k` calls (its name comes from the row).
    eng::Ref<eng::Component> levelController;
    /// `AnaMenuOdullu`: the main menu's watch-ad button, hidden during the cooldown.
    eng::Ref<eng::Object> odreklam;
    /// The ad ready to show; 0 = none.
    eng::AdId rewardedAd = 0;
    std::string _adUnitId;

    /// Registration: a second live controller of the same member removes itself.
    void OnLoad();
    void OnStart();
    void OnFrame();

    /// Destroys the ad held and asks for a new one.
    void LoadRewardedAd();
    /// The watch-ad button: shows the ad if one is loaded and showable, else does nothing.
    void ShowRewardedAd();
    /// The member's reward.
    void KatKazan1();
    /// Level members: 1.5 s after the reward, the level's own finish or death sequence.
    eng::Sequence k();

    static void Reflect(eng::Reflector<RewardedAdController>& r, RewardedAdRow& row);
    /// The fourteen members, by their registered names.
    static std::vector<std::pair<std::string, RewardedAdRow>> Members();

private:
    eng::Sequence LoadSequence();
    eng::Sequence ShowSequence();
    /// Set when this component found another live controller of its member at load.
    bool removed_ = false;
};

}  // namespace game
