#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/sequence.h"

namespace eng {

/// A rewarded ad held by the game; 0 is none.
using AdId = uint64_t;

/// What a load delivers: an ad, or an error.
struct AdLoadResult {
    AdId ad = 0;               ///< 0 when the load failed
    std::string error;         ///< text form of the load error; "" on success
    std::string responseInfo;  ///< text form of the response information
    bool ok() const { return ad != 0; }
};

/// The reward an ad reports as earned.
struct AdReward {
    std::string type;
    double amount = 0;
};

/// What a shown ad reports; each callback is optional.
struct AdShowCallbacks {
    std::function<void(const AdReward&)> onReward;  ///< the user earned the reward
    std::function<void()> onClosed;  ///< the ad went away, after the reward if there was one
    std::function<void(const std::string& error)> onFailed;  ///< the ad could not be shown
};

/// How a shown ad ended, as far as the game cares: the first of reward, close and failure.
struct AdShowResult {
    enum class Outcome : uint8_t { Rewarded, Closed, Failed };
    Outcome outcome = Outcome::Failed;
    AdReward reward;    ///< when Rewarded
    std::string error;  ///< when Failed
    bool rewarded() const { return outcome == Outcome::Rewarded; }
};

/// A rewarded-advertising platform. Every callback is delivered later, from `Pump` on the
/// main loop (frame step 6), never from inside the call that caused it. A callback whose
/// `guard` has expired (its component is gone) is dropped.
class RewardedAds {
public:
    virtual ~RewardedAds() = default;

    /// Asks for one ad of `unitId`; `done` gets the ad or an error.
    virtual void Load(const std::string& unitId, const std::vector<std::string>& keywords,
                      std::function<void(const AdLoadResult&)> done,
                      std::weak_ptr<void> guard = {}) = 0;
    /// True for a loaded ad that has not been shown or destroyed.
    virtual bool CanShow(AdId ad) const = 0;
    /// Shows `ad` (a loaded ad is shown once); an ad that cannot be shown reports failure.
    virtual void Show(AdId ad, AdShowCallbacks callbacks, std::weak_ptr<void> guard = {}) = 0;
    /// Shows `ad`: `onReward` comes when the reward is earned, `onClosed` when the ad goes
    /// away, after the reward if there was one.
    void Show(AdId ad, std::function<void(const AdReward&)> onReward,
              std::function<void()> onClosed = {}, std::weak_ptr<void> guard = {}) {
        Show(ad, AdShowCallbacks{std::move(onReward), std::move(onClosed), {}}, std::move(guard));
    }
    virtual void Destroy(AdId ad) = 0;
    /// Delivers the results that are due; called once a frame with the frame's real seconds.
    virtual void Pump(double realSeconds) = 0;

    /// The platform in use: the simulation unless replaced.
    static RewardedAds& Get();
    /// Installs a real platform; null goes back to the simulation.
    static void Replace(std::unique_ptr<RewardedAds> platform);
};

/// The stand-in platform. Loads answer after `loadDelay` seconds (ok by default, after
/// 0.5 s); a shown ad ends when the runner calls `EndShown`, or, in a window, by itself
/// after `kWindowAdSeconds` with the reward.
class SimulatedAds : public RewardedAds {
public:
    static constexpr double kWindowAdSeconds = 5.0;

    void Load(const std::string& unitId, const std::vector<std::string>& keywords,
              std::function<void(const AdLoadResult&)> done,
              std::weak_ptr<void> guard = {}) override;
    bool CanShow(AdId ad) const override;
    using RewardedAds::Show;
    void Show(AdId ad, AdShowCallbacks callbacks, std::weak_ptr<void> guard = {}) override;
    void Destroy(AdId ad) override;
    void Pump(double realSeconds) override;

    // --- what the runner controls ------------------------------------------------------
    /// Whether later loads succeed, and how long they take.
    void SetLoadResult(bool ok, double delaySeconds = 0.5);
    /// In a window a shown ad ends by itself after 5 s, with the reward.
    void SetWindowed(bool windowed) { windowed_ = windowed; }
    /// Ends the ad being shown, with or without the reward (delivered at the next pump).
    /// Returns false when no ad is being shown.
    bool EndShown(bool rewarded);
    /// True while an ad is on screen.
    bool showing() const { return shown_.has_value(); }
    /// The unit id of the ad on screen; "" when none.
    std::string showingUnit() const;
    /// Seconds the ad on screen has been shown, by the pumps since; 0 when none.
    double shownSeconds() const { return shown_ ? now_ - shown_->since : 0; }
    bool windowed() const { return windowed_; }
    /// Units asked for so far, oldest first.
    const std::vector<std::string>& loadRequests() const { return loadRequests_; }
    /// Results waiting to be delivered.
    size_t pending() const { return pending_.size(); }
    /// Ads loaded (or being loaded) and not destroyed, shown ones included.
    size_t held() const { return ads_.size(); }
    /// Forgets every ad, pending result and setting (a fresh app).
    void Reset();

    /// The built-in simulation (also when another platform is installed).
    static SimulatedAds& Instance();

private:
    struct Ad {
        std::string unit;
        bool spent = false;
    };
    struct Shown {
        AdId ad;
        AdShowCallbacks callbacks;
        std::weak_ptr<void> guard;
        bool guarded;
        double since = 0;
        bool ending = false;
    };
    struct Pending {
        double dueAt;
        std::function<void()> deliver;
        std::weak_ptr<void> guard;
        bool guarded;
    };
    void Queue(double delay, std::function<void()> deliver, std::weak_ptr<void> guard);
    void Finish(bool rewarded);

    std::vector<std::pair<AdId, Ad>> ads_;
    std::vector<Pending> pending_;
    std::vector<std::string> loadRequests_;
    std::optional<Shown> shown_;
    double now_ = 0;
    double loadDelay_ = 0.5;
    bool loadOk_ = true;
    bool windowed_ = false;
    AdId next_ = 1;
};

/// The rewarded-ad platform as waits for a sequence, tied to its component's life: a result
/// that comes after the component is destroyed or hidden is dropped (a loaded ad nobody waits
/// for any more is destroyed).
///
///     Sequence Reklam::LoadRewardedAdSequence() {
///         const AdLoadResult r = co_await Ads::Load(_adUnitId, keywords);
///         if (!r.ok()) { Log::Error("...", r.error); co_return; }
///         rewardedAd = r.ad;
///     }
///
/// Each call asks the platform at once; pass named values, not braced lists (GCC 12 cannot
/// build an initializer list inside a `co_await`).
class Ads {
public:
    /// Loads one ad of `unitId`: the ad, or the error's text.
    static AwaitAnswer<AdLoadResult> Load(const std::string& unitId,
                                          const std::vector<std::string>& keywords);
    static AwaitAnswer<AdLoadResult> Load(const std::string& unitId);
    /// Shows `ad` and waits for the first of: reward earned (with its type and amount), closed
    /// without the reward, or failed to show. A close after the reward is not waited for.
    static AwaitAnswer<AdShowResult> Show(AdId ad);
};

}  // namespace eng
