#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/RigPartPose.h"
#include "engine/core/Math.h"

namespace Engine {

struct RigPartData;

// How a key's value moves on to the next key's: straight, held until the next key, or
// along an ease.
struct RigCurve {
    enum class Kind : std::uint8_t { Linear, Stepped, Eased };
    Kind Type = Kind::Linear;
    Ease Easing = Ease::Linear;
};

template <class T> struct RigKey {
    float Time = 0;
    T Value{};
    RigCurve Curve;
};

// The keyed values of one part. Moves are offsets from the set-up position, rotations are
// added to the set-up rotation and scales multiply the set-up scale, so one animation suits
// every skin and a rig can be re-laid out without re-keying; tints replace the set-up tint.
// Image keys always hold until the next key.
struct RigPartTimelines {
    int Part = -1;
    std::vector<RigKey<Vec2>> Move;
    std::vector<RigKey<float>> Rotate;
    std::vector<RigKey<Vec2>> Scale;
    std::vector<RigKey<Color>> Tint;
    std::vector<RigKey<int>> Image;
};

// A named animation of a rig: a duration and the timelines of the parts it moves. Parts and
// properties it has no keys for are left as they are.
struct RigAnimation {
    std::string Name;
    float Duration = 0;
    std::vector<RigPartTimelines> Parts;

    // Poses the parts it keys as they are at `time` (seconds, 0..Duration). Before a
    // timeline's first key it holds that key, after the last key the last.
    void Apply(float time, std::span<const RigPartData> parts, std::span<RigPartPose> pose) const;
};

} // namespace Engine
