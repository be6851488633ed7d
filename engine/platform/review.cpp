#include "engine/platform/review.h"

#include "engine/core/log.h"

namespace eng {
namespace {
std::unique_ptr<ReviewService>& Replacement() {
    static std::unique_ptr<ReviewService> service;
    return service;
}
}  // namespace

ReviewService& ReviewService::Get() {
    if (auto& r = Replacement()) return *r;
    return SimulatedReview::Instance();
}

void ReviewService::Replace(std::unique_ptr<ReviewService> service) {
    Replacement() = std::move(service);
}

SimulatedReview& SimulatedReview::Instance() {
    static SimulatedReview review;
    return review;
}

std::shared_ptr<const ReviewOperation> SimulatedReview::RequestReviewFlow() {
    ++requests_;
    Log::Info("review flow requested");
    auto op = std::make_shared<ReviewOperation>();
    pending_.push_back(op);
    return op;
}

std::shared_ptr<const ReviewOperation> SimulatedReview::LaunchReviewFlow(int64_t ticket) {
    ++launches_;
    Log::Info("review flow launched with ticket ", ticket);
    auto op = std::make_shared<ReviewOperation>();
    op->ticket = ticket;
    pending_.push_back(op);
    return op;
}

void SimulatedReview::Pump(double) {
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& op : due) {
        op->ok = ok_;
        if (ok_) {
            if (op->ticket == 0) op->ticket = nextTicket_++;
        } else {
            op->error = "simulated review failure";
        }
        op->done = true;
    }
}

void SimulatedReview::Reset() {
    pending_.clear();
    requests_ = launches_ = 0;
    ok_ = true;
}

}  // namespace eng
