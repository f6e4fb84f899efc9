#include "game/core/MainThreadDispatcher.h"

#include <mutex>

namespace Quillfen {
namespace {

struct WorkQueue {
    std::mutex Mutex;
    std::vector<Engine::Routine> Pending;
};

WorkQueue& SharedQueue() {
    static WorkQueue queue;
    return queue;
}

Engine::Routine RunOnce(std::function<void()> action) {
    action();
    co_return;
}

} // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (action)
        Enqueue(RunOnce(std::move(action)));
}

void MainThreadDispatcher::Enqueue(Engine::Routine routine) {
    WorkQueue& queue = SharedQueue();
    std::lock_guard lock(queue.Mutex);
    queue.Pending.push_back(std::move(routine));
}

// The pending work is swapped out under the lock and started outside it. Work that an
// action enqueues while the drain runs therefore waits for the next frame instead of
// re-taking the lock (which would deadlock a plain mutex) or extending this drain (which
// an action that re-enqueues itself would make endless), and no other thread ever waits
// for a running action to finish.
void MainThreadDispatcher::Update() {
    WorkQueue& queue = SharedQueue();
    {
        std::lock_guard lock(queue.Mutex);
        if (queue.Pending.empty())
            return;
        m_draining.swap(queue.Pending);
    }
    for (Engine::Routine& routine : m_draining)
        StartRoutine(std::move(routine));
    m_draining.clear();
}

// Work still queued when the draining dispatcher goes (a restart of the engine) would
// otherwise run later against a world that no longer exists. It is freed outside the lock,
// since whatever a routine holds may enqueue again as it goes.
void MainThreadDispatcher::OnDestroy() {
    if (!IsSingletonInstance())
        return;
    std::vector<Engine::Routine> dropped;
    {
        WorkQueue& queue = SharedQueue();
        std::lock_guard lock(queue.Mutex);
        dropped.swap(queue.Pending);
    }
}

} // namespace Quillfen
