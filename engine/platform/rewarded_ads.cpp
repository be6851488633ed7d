/*
 * Simulates a rewarded-ad platform and turns platform callbacks into answers a sequence can wait
 * for. Requests to the simulation become closures in one pending list, stamped against a clock
 * that only Pump moves, so results arrive from a later Pump and not inside the call that asked. At
 * most one ad is on screen; it leaves through Finish, which is itself queued by EndShown or by the
 * window timer. The Ads functions sit on top of whichever platform is installed and hand it
 * closures that hold their answer weakly.
 */
#include "engine/platform/rewarded_ads.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {
namespace {
std::unique_ptr<RewardedAds>& Replacement() {
    static std::unique_ptr<RewardedAds> platform;
    return platform;
}
/// An empty weak_ptr (no guard asked for), as against one whose owner has gone.
bool IsUnset(const std::weak_ptr<void>& w) {
    // An expired pointer still has its control block and so orders differently from an empty one.
    // Testing expired() would not do, since it is true for both.
    const std::weak_ptr<void> none;
    return !w.owner_before(none) && !none.owner_before(w);
}
// The flag is needed because an unset guard also reports itself expired; without it, unguarded
// callbacks would be dropped.
bool Alive(const std::weak_ptr<void>& guard, bool guarded) { return !guarded || !guard.expired(); }
}  // namespace

RewardedAds& RewardedAds::Get() {
    if (auto& r = Replacement()) return *r;
    return SimulatedAds::Instance();
}

// The platform installed before is destroyed here, so a reference taken earlier from Get must not
// be kept across this call.
void RewardedAds::Replace(std::unique_ptr<RewardedAds> platform) {
    Replacement() = std::move(platform);
}

SimulatedAds& SimulatedAds::Instance() {
    static SimulatedAds ads;
    return ads;
}

void SimulatedAds::Queue(double delay, std::function<void()> deliver, std::weak_ptr<void> guard) {
    // Worked out before the guard is moved into the list.
    const bool guarded = !IsUnset(guard);
    pending_.push_back(
        {now_ + std::max(0.0, delay), std::move(deliver), std::move(guard), guarded});
}

void SimulatedAds::Load(const std::string& unitId, const std::vector<std::string>&,
                        std::function<void(const AdLoadResult&)> done, std::weak_ptr<void> guard) {
    loadRequests_.push_back(unitId);
    AdLoadResult result;
    // Success is settled at the request, so a later SetLoadResult does not alter loads already
    // waiting. The ad enters the list now, and stays there until Destroy or Reset even if its
    // guard expires and nobody hears of it.
    if (loadOk_) {
        result.ad = next_++;
        ads_.push_back({result.ad, {unitId, false}});
        result.responseInfo = "simulated ad " + std::to_string(result.ad) + " for unit " + unitId;
    } else {
        result.error = "simulated load failure for unit " + unitId + " (no fill)";
    }
    Queue(
        loadDelay_,
        [done = std::move(done), result] {
            if (done) done(result);
        },
        std::move(guard));
}

bool SimulatedAds::CanShow(AdId ad) const {
    auto it = std::find_if(ads_.begin(), ads_.end(), [ad](auto& a) { return a.first == ad; });
    // An ad on screen blocks all others until Finish clears it, including the time between
    // EndShown and the next pump.
    return it != ads_.end() && !it->second.spent && !shown_;
}

void SimulatedAds::Show(AdId ad, AdShowCallbacks callbacks, std::weak_ptr<void> guard) {
    if (!CanShow(ad)) {
        Log::Warning("simulated ads: ad ", ad, " cannot be shown");
        if (callbacks.onFailed)
            Queue(
                0,
                [onFailed = std::move(callbacks.onFailed), ad] {
                    onFailed("simulated ad " + std::to_string(ad) + " cannot be shown");
                },
                std::move(guard));
        return;
    }
    // Spent outlasts the showing: a closed ad still counts as held until it is destroyed, but
    // cannot be shown again.
    for (auto& a : ads_)
        if (a.first == ad) a.second.spent = true;
    const bool guarded = !IsUnset(guard);
    shown_ = Shown{ad, std::move(callbacks), std::move(guard), guarded, now_};
    Log::Info("simulated ads: showing ad ", ad);
    // The timer is not cancelled when the ad ends early, so it checks on firing. After
    // EndShown(false) at 3 s, the timer at 5 s finds nothing shown, another ad, or one already
    // ending, and grants no reward.
    if (windowed_)
        Queue(kWindowAdSeconds,
              [this, ad] {
                  if (shown_ && shown_->ad == ad && !shown_->ending) Finish(true);
              },
              {});
}

void SimulatedAds::Destroy(AdId ad) {
    ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [ad](auto& a) { return a.first == ad; }),
               ads_.end());
}

bool SimulatedAds::EndShown(bool rewarded) {
    if (!shown_ || shown_->ending) return false;
    // Blocks a second EndShown and the window timer, so the first outcome asked for stands.
    shown_->ending = true;
    // Delivered at the next pump, like every platform callback.
    Queue(0, [this, rewarded] { Finish(rewarded); }, {});
    return true;
}

void SimulatedAds::Finish(bool rewarded) {
    if (!shown_) return;
    // The slot is emptied before any callback runs, so a callback may show another ad at once. An
    // expired guard silences the callbacks, but the ad still leaves the screen.
    Shown s = std::move(*shown_);
    shown_.reset();
    if (!Alive(s.guard, s.guarded)) return;
    if (rewarded && s.callbacks.onReward) s.callbacks.onReward(AdReward{"Reward", 1});
    // Checked again because onReward may have destroyed the component that owns the guard.
    if (s.callbacks.onClosed && Alive(s.guard, s.guarded)) s.callbacks.onClosed();
}

void SimulatedAds::Pump(double realSeconds) {
    now_ += std::max(0.0, realSeconds);
    std::vector<Pending> due;
    std::vector<Pending> later;
    // Due entries are moved out first, since callbacks may add to pending_ while the loop runs.
    // They keep the order they were queued in, not that of their due times. The small tolerance
    // absorbs rounding: ten frames of 0.1 s add up to just under 1.0, which would make a result
    // due at 1.0 a frame late.
    for (auto& p : pending_) (p.dueAt <= now_ + 1e-9 ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    // Results queued by these callbacks wait for the next pump.
    for (auto& p : due)
        if (Alive(p.guard, p.guarded)) p.deliver();
}

void SimulatedAds::SetLoadResult(bool ok, double delaySeconds) {
    loadOk_ = ok;
    loadDelay_ = std::max(0.0, delaySeconds);
}

std::string SimulatedAds::showingUnit() const {
    if (!shown_) return "";
    for (auto& a : ads_)
        if (a.first == shown_->ad) return a.second.unit;
    // Reached when the ad was destroyed while still on screen: its entry is gone, though shown_
    // remains.
    return "";
}

// The id counter is left running, so an id from before the reset cannot name a later ad.
void SimulatedAds::Reset() {
    ads_.clear();
    pending_.clear();
    loadRequests_.clear();
    shown_.reset();
    now_ = 0;
    loadDelay_ = 0.5;
    loadOk_ = true;
    windowed_ = false;
}

// --- waits ---------------------------------------------------------------------------

AwaitAnswer<AdLoadResult> Ads::Load(const std::string& unitId,
                                    const std::vector<std::string>& keywords) {
    // An ad loaded for a sequence that has ended is given back, whether it came too late
    // (unguarded on purpose, so it still reaches us) or arrived and was never taken.
    const auto giveBack = [](const AdLoadResult& r) {
        if (r.ok()) RewardedAds::Get().Destroy(r.ad);
    };
    auto answer = std::make_shared<Answer<AdLoadResult>>();
    answer->unclaimed = giveBack;
    // The closure holds the answer weakly: a strong pointer would keep it alive in the platform's
    // queue, and a late ad would never be given back.
    RewardedAds::Get().Load(unitId, keywords,
                            [weak = std::weak_ptr(answer), giveBack](const AdLoadResult& r) {
                                if (auto a = weak.lock())
                                    a->Give(r);
                                else
                                    giveBack(r);
                            });
    return AwaitAnswer<AdLoadResult>(std::move(answer));
}

AwaitAnswer<AdLoadResult> Ads::Load(const std::string& unitId) { return Load(unitId, {}); }

AwaitAnswer<AdShowResult> Ads::Show(AdId ad) {
    auto answer = std::make_shared<Answer<AdShowResult>>();
    using Outcome = AdShowResult::Outcome;
    // Guarded, and each callback checks again: a platform that ignores the guard still
    // cannot reach a finished sequence.
    const std::weak_ptr<Answer<AdShowResult>> weak = answer;
    AdShowCallbacks callbacks;
    // A rewarded ad calls this and then onClosed, so the answer may be given twice; the reward
    // must come first to be the outcome.
    callbacks.onReward = [weak](const AdReward& reward) {
        if (auto a = weak.lock()) a->Give({Outcome::Rewarded, reward, {}});
    };
    callbacks.onClosed = [weak] {
        if (auto a = weak.lock()) a->Give({Outcome::Closed, {}, {}});
    };
    callbacks.onFailed = [weak](const std::string& error) {
        // Built field by field: GCC 12 takes the braced temporary's empty reward for one
        // used uninitialized (-Wmaybe-uninitialized) in release builds.
        AdShowResult failed;
        failed.error = error;
        if (auto a = weak.lock()) a->Give(std::move(failed));
    };
    RewardedAds::Get().Show(ad, std::move(callbacks), weak);
    return AwaitAnswer<AdShowResult>(std::move(answer));
}

}  // namespace eng
