/*
 * Steps the engine's frame loop against the wall clock, so that work finished on other threads can
 * be picked up by the game.
 */
#include "tests/support/FramePump.h"

#include <chrono>
#include <thread>

#include "engine/core/FrameLoop.h"

namespace Quillfen {
namespace {

constexpr double FRAME_SECONDS = 1.0 / 60;

void StepOneFrame() {
    Engine::FrameLoop::Step(FRAME_SECONDS);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

bool FramePump::Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the deadline and before any step, so one that already holds
    // steps no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        StepOneFrame();
    }
    return true;
}

void FramePump::Settle() {
    // There is no condition to end this early: it takes the full 100 milliseconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < until)
        StepOneFrame();
}

} // namespace Quillfen
