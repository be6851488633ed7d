#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

class Component;

/// A timed sequence: a C++20 coroutine a component starts with `StartSequence(seq())`.
/// It runs at once up to its first wait and belongs to that component from then on: it ends,
/// without running further, when the component or its object is destroyed or the object
/// leaves the active hierarchy. Waits count scaled time, so `Time::scale = 0` freezes them.
///
///     Sequence keys::BitirmeOyun() {
///         loadingekran->SetActive(true);
///         co_await Wait(1.5f);
///         Scenes::Load("menu");
///     }
class Sequence {
public:
    enum class WaitKind : uint8_t { None, Time, Frame, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;       // scaled scene time
        int64_t suspendedFrame = 0;
        std::function<bool()> until;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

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

/// Resumes on the first later frame at which `predicate` holds (asynchronous platform
/// results, such as an ad finishing).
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

}  // namespace eng
