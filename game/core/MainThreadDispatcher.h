#pragma once
#include <functional>
#include <vector>

#include "engine/core/Routine.h"
#include "game/core/SingletonMono.h"

namespace Quillfen {

// Runs work handed over by other threads (ad and consent callbacks) on the main thread.
// Enqueue may be called from any thread; the queued work runs in the dispatcher's Update of
// a later frame, each piece as a routine started on the dispatcher:
//     MainThreadDispatcher::Enqueue([this] { OnRewardedAdClosed(); });
// The queue is one for the process, so Enqueue is static: a background thread never has
// to go through Instance(), which may create nodes and belongs to the main thread. The
// dispatcher itself is created on the main thread (the managers prefab, or Instance()).
class MainThreadDispatcher : public SingletonMono<MainThreadDispatcher> {
  public:
    static constexpr const char* CLASS_NAME = "MainThreadDispatcher";

    // An empty action is ignored.
    static void Enqueue(std::function<void()> action);
    static void Enqueue(Engine::Routine routine);

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    // Reused each frame so that a drain allocates nothing of its own.
    std::vector<Engine::Routine> m_draining;
};

} // namespace Quillfen
