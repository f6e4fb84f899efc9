#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"

namespace Engine {

class Node;
struct TweenSlot;
enum class TweenKind : std::uint8_t;

// What a loop does when it ends: start over, or play back to the start.
enum class LoopType : std::uint8_t { Restart, Yoyo };
// Which position a move or path animates: the node's world position or its local one.
enum class Space : std::uint8_t { World, Local };

// A handle to a running tween. Tweens start at once, run on the frame loop from the next
// frame on, read their start values when their delay has passed, and end themselves when
// complete. A handle stays safe to use after its tween has ended: it then does nothing and
// reports the tween as inactive.
//
//     Tween::LocalMoveY(container, 5.0f, 0.3f).SetEase(Ease::OutQuad).OnComplete([this] { Resume(); });
//
// The default ease is OutQuad. Durations and delays are seconds of scaled game time unless
// SetUnscaled is set. Settings (delay, loops) of a tween that goes into a sequence must be
// made before it is added. Callbacks may start, kill and complete tweens, their own included.
class Tween {
  public:
    static constexpr int DEFAULT_VIBRATO = 10;
    static constexpr int DEFAULT_PATH_RESOLUTION = 10;

    Tween() = default;

    // Moves: world position, or local position with the Local forms. One-axis moves touch
    // only their axis, so an X move and a Y move can run on one node together.
    static Tween Move(Node* node, Vec3 to, float duration);
    static Tween MoveX(Node* node, float x, float duration);
    static Tween MoveY(Node* node, float y, float duration);
    static Tween LocalMove(Node* node, Vec3 to, float duration);
    static Tween LocalMoveX(Node* node, float x, float duration);
    static Tween LocalMoveY(Node* node, float y, float duration);
    // Local scale; the float form scales all three axes.
    static Tween Scale(Node* node, Vec3 to, float duration);
    static Tween Scale(Node* node, float to, float duration);
    // Local rotation about z, in degrees. It turns through the whole difference: from 0 to
    // 720 is two full turns.
    static Tween Rotate(Node* node, float degrees, float duration);
    // Any float, read once through `getter` when the tween starts and written each frame
    // through `setter`. `target` is what Kill and Complete find it by; give the node whose
    // value it is, so that the tween also ends when that node is destroyed.
    static Tween To(const void* target, std::function<float()> getter, std::function<void(float)> setter,
                    float to, float duration);
    // A float from a fixed start value, for values that no getter can read (a flight's progress).
    static Tween Value(const void* target, float from, float to, float duration,
                       std::function<void(float)> setter);
    // Alpha of whatever `setter` colours (a sprite, a canvas group): To under its usual name.
    static Tween Fade(const void* target, std::function<float()> getAlpha,
                      std::function<void(float)> setAlpha, float to, float duration);
    // A punch: swings from the current value towards value + punch and back, `vibrato` swings
    // a second, each back-swing past rest `elasticity` (0..1) as strong as the swing out, and
    // ends exactly at the value it started from.
    static Tween PunchScale(Node* node, Vec3 punch, float duration, int vibrato = DEFAULT_VIBRATO,
                            float elasticity = 1.0f);
    static Tween PunchPosition(Node* node, Vec3 punch, float duration, int vibrato = DEFAULT_VIBRATO,
                               float elasticity = 1.0f);
    // A Catmull-Rom curve from the node's position at the start through `waypoints`, at
    // constant speed along the curve (its length measured on `resolution` pieces per segment).
    static Tween Path(Node* node, std::span<const Vec3> waypoints, float duration,
                      int resolution = DEFAULT_PATH_RESOLUTION, Space space = Space::World);

    Tween& SetEase(Ease ease, float overshoot = BACK_OVERSHOOT);
    Tween& SetDelay(float seconds);
    // `loops` plays in all; -1 repeats until killed.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time: it keeps going while the game's time scale is 0.
    Tween& SetUnscaled(bool unscaled = true);
    // A tween that is not auto-killed stays, paused at its end, to be restarted (a reusable punch).
    Tween& SetAutoKill(bool autoKill);
    Tween& SetTarget(const void* target);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    bool IsActive() const { return Slot() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    // Delay plus every loop, in seconds.
    double Duration() const;

    void Pause();
    void Play();
    // Back to the start values and playing from the beginning, delay included.
    void Restart();
    // Jumps to the end and runs the on-complete callback.
    void Complete();
    // Ends the tween where it is, without callbacks; with `complete`, Complete first.
    void Kill(bool complete = false);

    bool operator==(const Tween&) const = default;

  protected:
    explicit Tween(TweenSlot& slot);

  private:
    friend class Sequence;

    // The slot while this handle's tween is alive, else null.
    TweenSlot* Slot() const;
    // The slot while the tween is alive and not inside a sequence, so it can be controlled.
    TweenSlot* TopLevelSlot() const;
    // A fresh tween of `kind` on `node`; an inactive handle when there is no node.
    static Tween StartOn(Node* node, TweenKind kind, float duration);
    static Tween MoveOn(Node* node, Vec3 to, float duration, Space space, int axis);
    static Tween PunchOn(Node* node, TweenKind kind, Vec3 punch, float duration, int vibrato,
                         float elasticity);

    TweenSlot* m_slot = nullptr;
    std::uint32_t m_generation = 0;
};

} // namespace Engine
