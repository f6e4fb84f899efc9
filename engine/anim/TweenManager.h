#pragma once
#include <cstddef>
#include <cstdint>

namespace Engine {

class Node;
struct TweenSlot;
enum class TweenKind : std::uint8_t;

// Runs every tween. Tweens live in a pool of slots that only grows: a finished tween's slot
// is reused by the next one, so in steady play starting tweens allocates nothing. The
// manager hooks itself into the frame loop (after behaviours' Update and the routines) when
// the first tween starts, and lets go of the tweens of a node when that node is destroyed.
//
// A target is whatever a tween was started on: the node it moves, or the pointer given to
// SetTarget. The per-target operations act on top-level tweens only; a tween inside a
// sequence is controlled through its sequence.
class TweenManager {
  public:
    // Ends the target's tweens; with `complete`, each first jumps to its end and runs its
    // on-complete callback.
    static void Kill(const void* target, bool complete = false);
    // Sends the target's tweens to their end and runs their on-complete callbacks. Tweens
    // that are kept after completion (SetAutoKill(false)) stay, paused at their end.
    static void Complete(const void* target);
    static bool IsTweening(const void* target);
    static void KillAll();

    // Top-level tweens and sequences that are alive.
    static std::size_t ActiveCount();
    static std::size_t PoolSize();
    // Fills the pool before play so that the first tweens do not grow it.
    static void Reserve(std::size_t slots);

  private:
    friend class Tween;
    friend class Sequence;
    class CallbackScope;

    static TweenSlot& Acquire(TweenKind kind, float duration, const void* target, Node* node);
    static void Release(TweenSlot& slot);
    static void CompleteSlot(TweenSlot& slot);
    static void RestartSlot(TweenSlot& slot);
    static void Finish(TweenSlot& slot);
    static void Update();
    static void OnNodeDestroyed(Node* node);
};

} // namespace Engine
