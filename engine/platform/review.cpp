/*
 * Starts review operations and delivers their results through callbacks. SimulatedReview queues
 * each callback and answers it at the next Pump. Into turns a callback into either a
 * ReviewOperation the caller can poll or an Answer it can await. Get returns the replacement
 * service while one is set, otherwise the simulated one.
 */
#include "engine/platform/review.h"

#include "engine/core/log.h"

namespace eng {
namespace {
std::unique_ptr<ReviewService>& ReplacementService() {
    static std::unique_ptr<ReviewService> service;
    return service;
}

/// True for an empty weak_ptr (no guard asked for), as against one whose owner has gone.
bool NoGuardAskedFor(const std::weak_ptr<void>& w) {
    // expired() is true in both cases, so ownership is compared instead: a weak_ptr that never had
    // an owner is equivalent to an empty one, while one whose owner has gone still differs.
    const std::weak_ptr<void> none;
    return !w.owner_before(none) && !none.owner_before(w);
}

ReviewService::Done Into(std::shared_ptr<ReviewOperation> op) {
    return [op = std::move(op)](const ReviewResult& r) {
        op->ok = r.ok;
        op->error = r.error;
        op->ticket = r.ticket;
        // Set last, when the other fields already hold the result.
        op->done = true;
    };
}

ReviewService::Done Into(const std::shared_ptr<Answer<ReviewResult>>& answer) {
    // Held weakly, so a waiting callback does not keep alive an answer that nobody awaits any
    // more.
    return [weak = std::weak_ptr(answer)](const ReviewResult& r) {
        if (auto a = weak.lock()) a->Give(r);
    };
}
}  // namespace

ReviewService& ReviewService::Get() {
    if (auto& r = ReplacementService()) return *r;
    return SimulatedReview::Instance();
}

void ReviewService::Replace(std::unique_ptr<ReviewService> service) {
    ReplacementService() = std::move(service);
}

std::shared_ptr<const ReviewOperation> ReviewService::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    RequestReviewFlow(Into(op), {});
    return op;
}

std::shared_ptr<const ReviewOperation> ReviewService::LaunchReviewFlow(int64_t ticket) {
    auto op = std::make_shared<ReviewOperation>();
    op->ticket = ticket;
    LaunchReviewFlow(ticket, Into(op), {});
    return op;
}

AwaitAnswer<ReviewResult> Review::RequestFlow(ReviewService& service) {
    auto answer = std::make_shared<Answer<ReviewResult>>();
    // The answer is its own guard: once it has gone, SimulatedReview skips the callback.
    service.RequestReviewFlow(Into(answer), answer);
    return AwaitAnswer<ReviewResult>(std::move(answer));
}

AwaitAnswer<ReviewResult> Review::LaunchFlow(int64_t ticket, ReviewService& service) {
    auto answer = std::make_shared<Answer<ReviewResult>>();
    service.LaunchReviewFlow(ticket, Into(answer), answer);
    return AwaitAnswer<ReviewResult>(std::move(answer));
}

SimulatedReview& SimulatedReview::Instance() {
    static SimulatedReview review;
    return review;
}

void SimulatedReview::RequestReviewFlow(Done done, std::weak_ptr<void> guard) {
    ++requests_;
    Log::Info("review flow requested");
    // Worked out before guard is moved into the queue.
    const bool unguarded = NoGuardAskedFor(guard);
    pending_.push_back({0, std::move(done), std::move(guard), unguarded});
}

void SimulatedReview::LaunchReviewFlow(int64_t ticket, Done done, std::weak_ptr<void> guard) {
    ++launches_;
    Log::Info("review flow launched with ticket ", ticket);
    const bool unguarded = NoGuardAskedFor(guard);
    pending_.push_back({ticket, std::move(done), std::move(guard), unguarded});
}

void SimulatedReview::Pump(double) {
    // Operations started by these callbacks wait for the next pump.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& op : due) {
        ReviewResult r;
        r.ok = ok_;
        // Ticket 0 marks a request, which gets a new ticket; a launch with ticket 7 is answered
        // with 7.
        if (ok_)
            r.ticket = op.ticket != 0 ? op.ticket : nextTicket_++;
        else
            r.error = "simulated review failure";
        if (op.done && (op.unguarded || !op.guard.expired())) op.done(r);
    }
}

void SimulatedReview::Reset() {
    // Waiting callbacks are dropped without being called. nextTicket_ is not reset, so numbering
    // continues.
    pending_.clear();
    requests_ = launches_ = 0;
    ok_ = true;
}

}  // namespace eng
