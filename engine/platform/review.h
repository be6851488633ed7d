#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// One asynchronous operation of the store's review flow. `done` turns true on the main
/// loop (a sequence waits for it with WaitUntil).
struct ReviewOperation {
    bool done = false;
    bool ok = false;
    std::string error;   ///< when done and not ok
    int64_t ticket = 0;  ///< the review ticket a successful request returns
};

/// The store's in-app review flow: ask for a review ticket, then launch the flow with it.
class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual std::shared_ptr<const ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(int64_t ticket) = 0;
    /// Completes the operations that are due; called once a frame.
    virtual void Pump(double realSeconds) = 0;

    /// The service in use: the simulation unless replaced.
    static ReviewService& Get();
    /// Installs a real service; null goes back to the simulation.
    static void Replace(std::unique_ptr<ReviewService> service);
};

/// The stand-in store: every operation completes at the next pump, ok or failed as the
/// runner set (ok by default).
class SimulatedReview : public ReviewService {
public:
    std::shared_ptr<const ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(int64_t ticket) override;
    void Pump(double realSeconds) override;

    void SetResult(bool ok) { ok_ = ok; }
    /// Review flows asked for, and launched, since the last Reset.
    int requests() const { return requests_; }
    int launches() const { return launches_; }
    void Reset();

    static SimulatedReview& Instance();

private:
    std::vector<std::shared_ptr<ReviewOperation>> pending_;
    int requests_ = 0;
    int launches_ = 0;
    int64_t nextTicket_ = 1;
    bool ok_ = true;
};

}  // namespace eng
