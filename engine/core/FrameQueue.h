#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

// Work handed to the main thread by engine services running on other threads (HTTP
// completions, audio device notices). Any thread may post; the frame loop drains it once
// per frame. The queue is swapped out under the lock and run outside it, so an action may
// post more work (it runs next frame) and no other thread ever waits on a running action.
class FrameQueue {
  public:
    static void Post(std::function<void()> action);
    static void Drain();
    static void Clear();

  private:
    static std::mutex& Mutex();
    static std::vector<std::function<void()>>& Pending();
};

} // namespace Engine
