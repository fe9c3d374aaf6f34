/*
 * Runs coroutines that pause between steps. adopt() takes the handle over from a Sequence and
 * records when its first wait began; run() then resumes each entry whose wait is over and arms it
 * again for the next one. The wait itself lives in the coroutine's promise, while deadline and
 * frame are kept in the entry.
 */
#include "engine/Sequence.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"

#include <algorithm>

namespace ts {

// Nothing is rethrown, so the coroutine goes on to its final suspend, done() turns true and its
// frame is freed as after a normal return.
void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("a timed sequence stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("a timed sequence stopped on an unknown error");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_)
        handle_.destroy();
}

SequenceScheduler::~SequenceScheduler() {
    clear();
}

// Deadlines count from the clock passed in, not from the previous deadline: a 5 s wait armed at
// 10.0 ends at 15.0, and if run() gets there at 15.25, a following 5 s wait ends at 20.25.
void SequenceScheduler::arm(Entry& e, double time, double unscaledTime, long frame) {
    const SequenceWait& w = e.handle.promise().wait;
    e.frame = frame;
    if (w.kind == SequenceWait::Kind::Seconds)
        e.deadline = time + w.seconds;
    else if (w.kind == SequenceWait::Kind::UnscaledSeconds)
        e.deadline = unscaledTime + w.seconds;
}

bool SequenceScheduler::ready(const Entry& e, double time, double unscaledTime, long frame) const {
    const SequenceWait& w = e.handle.promise().wait;
    switch (w.kind) {
    case SequenceWait::Kind::None:
        return true;
    case SequenceWait::Kind::Seconds:
        return time >= e.deadline;
    case SequenceWait::Kind::UnscaledSeconds:
        return unscaledTime >= e.deadline;
    case SequenceWait::Kind::Frame:
        return frame > e.frame;
    case SequenceWait::Kind::Until:
        return !w.until || w.until();
    }
    return true;
}

void SequenceScheduler::adopt(Component& owner, Sequence&& sequence, double time,
                              double unscaledTime, long frame) {
    Sequence::Handle h = sequence.release();
    if (!h)
        return;
    // The final suspend keeps a finished coroutine's frame alive, so it must be destroyed by hand.
    if (h.done()) {
        h.destroy();
        return;
    }
    Entry e{Ref<Component>(&owner), h, 0.0, frame};
    arm(e, time, unscaledTime, frame);
    entries_.push_back(std::move(e));
}

void SequenceScheduler::run(double time, double unscaledTime, long frame) {
    // Sequences started while this runs are appended and wait for the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Sequence::Handle h = entries_[i].handle;
        if (!h)
            continue;
        // Checked before ready(), so an Until condition is not called once its owner is gone.
        Component* owner = entries_[i].owner.get();
        if (!owner || owner->object().destroying()) {
            h.destroy();
            entries_[i].handle = nullptr;
            continue;
        }
        if (!ready(entries_[i], time, unscaledTime, frame))
            continue;
        // The resumed code may append to entries_ and move its storage, so entries are reached by
        // index, not by a held reference.
        h.resume();
        if (h.done()) {
            h.destroy();
            entries_[i].handle = nullptr;
        } else {
            arm(entries_[i], time, unscaledTime, frame);
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void SequenceScheduler::clear() {
    for (Entry& e : entries_)
        if (e.handle)
            e.handle.destroy();
    entries_.clear();
}

} // namespace ts
