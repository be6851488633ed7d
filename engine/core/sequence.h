#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/coroutine.h"

namespace eng {

class Component;

/// A timed sequence: a C++20 coroutine a component starts with `StartSequence(seq())`.
/// It runs at once up to its first wait and belongs to that component from then on: it ends,
/// without running further, when the component or its object is destroyed or the object
/// leaves the active hierarchy. Waits count scaled time, so `Time::scale = 0` freezes them;
/// a wait for a platform answer (`AwaitAnswer`: `Ads::Load`, `Review::RequestFlow`…) does not.
///
///     Sequence keys::BitirmeOyun() {
///         loadingekran->SetActive(true);
///         co_await Wait(1.5f);
///         Scenes::Load("menu");
///     }
class Sequence {
public:
    enum class WaitKind : uint8_t { None, Time, Frame, Until, Answer };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;  // scaled scene time
        int64_t suspendedFrame = 0;
        std::function<bool()> until;
        const bool* answered = nullptr;  // kept alive by the awaiter in this frame

        Sequence get_return_object() {
            return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    /// Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

namespace detail {
double SceneTimeNow();
int64_t FrameNow();
}  // namespace detail

/// Resumes on the first later frame at which `seconds` of scaled time have passed.
struct Wait {
    float seconds;
    explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Sequence::WaitKind::Time;
        p.wakeAt = detail::SceneTimeNow() + static_cast<double>(seconds);
        p.suspendedFrame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

/// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = Sequence::WaitKind::Frame;
        h.promise().suspendedFrame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

/// Resumes on the first later frame at which `predicate` holds. Platform results have their
/// own waits (`AwaitAnswer`); keep captures trivial, since GCC 12 destroys a lambda's captured
/// shared_ptr twice when the lambda is built inside the `co_await` expression.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        h.promise().wait = Sequence::WaitKind::Until;
        h.promise().until = std::move(predicate);
        h.promise().suspendedFrame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

/// One answer an asynchronous service (the platform's ads or store) gives later. The service
/// fills it on the main loop, at frame step 6, just before the sequences resume. The sequence
/// waiting for it owns it; the service keeps only a weak_ptr, so an answer that comes after the
/// sequence ended (its component destroyed or hidden, its scene gone) finds nothing and is
/// dropped.
template <class T>
struct Answer {
    T value{};
    bool arrived = false;
    bool taken = false;
    /// Runs when an answer that arrived is dropped untaken (a loaded ad to give back).
    std::function<void(T&)> unclaimed;

    Answer() = default;
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    ~Answer() {
        if (arrived && !taken && unclaimed) unclaimed(value);
    }

    /// The first answer counts; later ones (a close after the reward) are ignored.
    void Give(T v) {
        if (arrived) return;
        value = std::move(v);
        arrived = true;
    }
};

/// Waits for an `Answer`: resumes at step 6 of the first later frame by which the answer has
/// arrived, also while `Time::scale` is 0 (an ad plays over a stopped game), and gives its
/// value. Like every wait it ends with its component.
///
///     AdLoadResult r = co_await Ads::Load(_adUnitId, keywords);
template <class T>
class AwaitAnswer {
public:
    explicit AwaitAnswer(std::shared_ptr<Answer<T>> answer) : answer_(std::move(answer)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Sequence::WaitKind::Answer;
        p.answered = &answer_->arrived;
        p.suspendedFrame = detail::FrameNow();
    }
    T await_resume() const {
        answer_->taken = true;
        return std::move(answer_->value);
    }

private:
    std::shared_ptr<Answer<T>> answer_;
};

}  // namespace eng
