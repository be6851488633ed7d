#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

/// The daily reward: one gift per calendar day (local time), eight gifts in a fixed order,
/// the eighth repeated from then on. A claim is due once a local midnight has passed since
/// the last one, whatever the hour of that claim.
class Dailyreward : public eng::Component {
public:
    using ObjRef = eng::Ref<eng::Object>;

    eng::Ref<eng::Button> Claimbutton;  ///< interactive only while a claim is due
    eng::Ref<eng::Text> timeLeft;       ///< time to the next possible claim
    /// Mark over each gift already taken, in gift order; marks 0–6 are the ones ever shown.
    std::vector<ObjRef> gifts_collected;
    /// The last text read from "LastClaimTime".
    std::string lastTime;
    ObjRef dailyreward_taken_obj;         ///< popup naming the gift just received
    std::vector<ObjRef> dailyrewardsalt;  ///< one picture per gift, shown in the popup
    ObjRef dailyreward_uyari;             ///< badge: a claim is due

    /// The live component; the menu calls Duzenle through it.
    inline static eng::Ref<Dailyreward> instance;
    ENG_SAVE_KEY(float, whichgift, Yuklewhichgift, Kaydetwhichgift,
                 {.key = "whichgift",
                  .min = 0,
                  .max = 7,
                  .whole = true,
                  .meaning = "Index of the next daily gift."});

    static void Reflect(eng::Reflector<Dailyreward>& r);

    void OnLoad();
    void OnStart();

    /// Claim button.
    void OncLaimButtonPress();
    /// The popup's close button.
    void DailyReward_TakenKapa();
    /// Shows the marks of the gifts already taken.
    void Duzenle();
    /// Works out whether a claim is due and sets the button, badge and countdown.
    void ButtonDuzenle();
    /// "H hours and M minutes left to claim next prize", to the next local midnight.
    std::string GetTimeToNextClaim() const;
    void ClaimGift();
    /// Gives gift `whichgift` and moves on to the next.
    void Odulver();
};

}  // namespace game
