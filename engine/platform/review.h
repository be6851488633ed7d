#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/sequence.h"

namespace eng {

/// What one step of the store's review flow gives back.
struct ReviewResult {
    bool ok = false;
    std::string error;   ///< when not ok
    int64_t ticket = 0;  ///< the review ticket a successful request returns
};

/// One asynchronous operation of the store's review flow, for code that polls: `done` turns
/// true on the main loop.
struct ReviewOperation {
    bool done = false;
    bool ok = false;
    std::string error;   ///< when done and not ok
    int64_t ticket = 0;  ///< the review ticket a successful request returns
};

/// The store's in-app review flow: ask for a review ticket, then launch the flow with it.
/// Results are delivered later, from `Pump` on the main loop (frame step 6), never from inside
/// the call; a result whose `guard` has expired is dropped.
class ReviewService {
public:
    using Done = std::function<void(const ReviewResult&)>;

    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(Done done, std::weak_ptr<void> guard) = 0;
    virtual void LaunchReviewFlow(int64_t ticket, Done done, std::weak_ptr<void> guard) = 0;
    /// Completes the operations that are due; called once a frame.
    virtual void Pump(double realSeconds) = 0;

    /// The same two steps for code that polls: the operation is done once its result came.
    std::shared_ptr<const ReviewOperation> RequestReviewFlow();
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(int64_t ticket);

    /// The service in use: the simulation unless replaced.
    static ReviewService& Get();
    /// Installs a real service; null goes back to the simulation.
    static void Replace(std::unique_ptr<ReviewService> service);
};

/// The review flow as waits for a sequence, tied to its component's life like every wait:
///
///     const ReviewResult asked = co_await Review::RequestFlow();
///     if (!asked.ok) co_return;
///     co_await Review::LaunchFlow(asked.ticket);
class Review {
public:
    /// Asks `service` for a review flow; gives its ticket, or the error.
    static AwaitAnswer<ReviewResult> RequestFlow(ReviewService& service = ReviewService::Get());
    /// Launches the flow with `ticket`; gives whether the store took it. Whether it really
    /// showed its rating dialog is the store's to know.
    static AwaitAnswer<ReviewResult> LaunchFlow(int64_t ticket,
                                                ReviewService& service = ReviewService::Get());
};

/// The stand-in store: every operation completes at the next pump, ok or failed as the
/// runner set (ok by default).
class SimulatedReview : public ReviewService {
public:
    using ReviewService::LaunchReviewFlow;
    using ReviewService::RequestReviewFlow;
    void RequestReviewFlow(Done done, std::weak_ptr<void> guard) override;
    void LaunchReviewFlow(int64_t ticket, Done done, std::weak_ptr<void> guard) override;
    void Pump(double realSeconds) override;

    void SetResult(bool ok) { ok_ = ok; }
    /// Review flows asked for, and launched, since the last Reset.
    int requests() const { return requests_; }
    int launches() const { return launches_; }
    /// Operations waiting for the next pump.
    size_t pending() const { return pending_.size(); }
    void Reset();

    static SimulatedReview& Instance();

private:
    struct Pending {
        int64_t ticket;  // 0 for a request
        Done done;
        std::weak_ptr<void> guard;
        bool unguarded;
    };
    std::vector<Pending> pending_;
    int requests_ = 0;
    int launches_ = 0;
    int64_t nextTicket_ = 1;
    bool ok_ = true;
};

}  // namespace eng
