/*
 * Collects actions from any thread under a mutex and runs them in posting order on the thread that
 * calls Drain.
 */
#include "engine/core/FrameQueue.h"

namespace Engine {

std::mutex& FrameQueue::Mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& FrameQueue::Pending() {
    static std::vector<std::function<void()>> pending;
    return pending;
}

void FrameQueue::Post(std::function<void()> action) {
    std::lock_guard lock(Mutex());
    Pending().push_back(std::move(action));
}

void FrameQueue::Drain() {
    // Reused across frames so a quiet frame allocates nothing.
    static std::vector<std::function<void()>> running;
    {
        std::lock_guard lock(Mutex());
        if (Pending().empty())
            return;
        running.swap(Pending());
    }
    for (auto& action : running)
        if (action)
            action();
    // Releases what the actions captured but keeps the capacity. The list must be empty before the
    // next swap, or finished actions would go back into the pending queue.
    running.clear();
}

void FrameQueue::Clear() {
    std::lock_guard lock(Mutex());
    Pending().clear();
}

} // namespace Engine
