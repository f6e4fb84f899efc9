#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class Behaviour;

// A waiting piece of game code, written as a C++20 coroutine that reads top to bottom:
//     Routine Blink() { co_await WaitForSeconds(0.5); Hide(); }
// Routines are started through a Behaviour (or the scheduler for ownerless ones) and are
// resumed by the frame loop. A wait never finishes in the frame it began, except
// WaitForEndOfFrame, which finishes at the end of that same frame. A stopped routine never
// resumes. `co_await OtherRoutine()` runs the other routine as a child and continues when it ends.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : std::uint8_t { None, Scaled, Realtime, NextFrame, EndOfFrame, Until, While, Child };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitUntilTime = 0;
        std::int64_t waitFrame = 0;
        std::function<bool()> predicate;
        Handle child;
        Handle parent;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it as a child of the awaiting routine.
    bool await_ready() const noexcept { return !m_handle; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    Handle m_handle;
};

namespace detail {
struct TimedWait {
    Routine::WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct FrameWait {
    Routine::WaitKind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct PredicateWait {
    Routine::WaitKind kind;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits scaled game time (follows Time::TimeScale).
inline detail::TimedWait WaitForSeconds(double seconds) {
    return {Routine::WaitKind::Scaled, seconds};
}
// Waits unscaled time.
inline detail::TimedWait WaitForSecondsRealtime(double seconds) {
    return {Routine::WaitKind::Realtime, seconds};
}
inline detail::FrameWait NextFrame() {
    return {Routine::WaitKind::NextFrame};
}
inline detail::FrameWait WaitForEndOfFrame() {
    return {Routine::WaitKind::EndOfFrame};
}
// Checked once per frame, from the next frame on.
inline detail::PredicateWait WaitUntil(std::function<bool()> predicate) {
    return {Routine::WaitKind::Until, std::move(predicate)};
}
inline detail::PredicateWait WaitWhile(std::function<bool()> predicate) {
    return {Routine::WaitKind::While, std::move(predicate)};
}

struct RoutineHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
};

// Runs every started routine. The frame loop ticks it after Update and at the end of the frame.
class RoutineScheduler {
  public:
    enum class Phase { Update, EndOfFrame };

    static RoutineHandle Start(Routine routine, Behaviour* owner);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Behaviour* owner);
    static bool IsRunning(RoutineHandle handle);
    static std::size_t Count();
    static void Tick(Phase phase);
    static void Reset();
};

} // namespace Engine
