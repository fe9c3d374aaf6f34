#pragma once
// Timed sequences: C++20 coroutines that do a step, wait, and resume.
//
//   Sequence Fail() {
//       missionFailedPanel->setActive(true);
//       co_await WaitSeconds{5.0f};      // scaled game time
//       ...
//   }
//   startSequence(Fail());
//
// A sequence runs at once up to its first wait. It resumes on the main thread after the
// frame's per-frame hooks, and ends silently when the component that started it, or that
// component's object, is destroyed, or when its scene unloads.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"

namespace ts {

class Component;

// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind { None, Seconds, UnscaledSeconds, Frame, Until };
    Kind kind = Kind::None;
    float seconds = 0.0f;        // Seconds / UnscaledSeconds: duration
    std::function<bool()> until; // Until: resume once this is true
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine over (to the scheduler).
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

namespace detail {
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits `seconds` of scaled game time (stands still while the time scale is 0).
struct WaitSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{SequenceWait::Kind::Seconds, seconds, {}}};
    }
};

// Waits `seconds` of unscaled frame time (runs on while the time scale is 0).
struct WaitUnscaledSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{SequenceWait::Kind::UnscaledSeconds, seconds, {}}};
    }
};

// Waits until the next frame.
struct WaitFrame {
    detail::WaitAwaiter operator co_await() const { return {{SequenceWait::Kind::Frame, 0, {}}}; }
};

// Waits until `condition` holds (checked once per frame); also how to wait for a request.
struct WaitUntil {
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const {
        return {{SequenceWait::Kind::Until, 0, condition}};
    }
};

// The running sequences of one scene.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // Takes a sequence that has run to its first wait. `time`, `unscaledTime` and `frame`
    // are the clock now.
    void adopt(Component& owner, Sequence&& sequence, double time, double unscaledTime, long frame);
    // Resumes every sequence whose wait is over; drops those whose owner is gone.
    void run(double time, double unscaledTime, long frame);
    // Ends every sequence at once.
    void clear();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Component> owner;
        Sequence::Handle handle;
        double deadline = 0.0; // game or unscaled time, by the wait's kind
        long frame = 0;        // frame of the wait's start
    };
    void arm(Entry& e, double time, double unscaledTime, long frame);
    bool ready(const Entry& e, double time, double unscaledTime, long frame) const;

    std::vector<Entry> entries_;
};

} // namespace ts
