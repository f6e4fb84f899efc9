/*
 * Turns an animation and a time into part poses. Apply visits each keyed part, has Sample find the
 * value of each timeline that has keys, and combines it with the part's set-up pose in the
 * caller's array. No state is kept between calls, so playback may jump to any time in any order.
 */
#include "engine/anim/RigAnimation.h"

#include <type_traits>

#include "engine/anim/RigData.h"

namespace Engine {
namespace {

Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
float Mix(float a, float b, float t) {
    return Lerp(a, b, t);
}
Color Mix(Color a, Color b, float t) {
    return Lerp(a, b, t);
}

// The timeline's value at `time`; keys are in ascending time order and there is at least one.
template <class T> T Sample(const std::vector<RigKey<T>>& keys, float time) {
    if (time <= keys.front().Time)
        return keys.front().Value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const RigKey<T>& next = keys[i];
        // Keys that share a time make an instant jump: with keys at 0, 0.5 and 0.5, time 0.5
        // passes both and takes the last one's value.
        if (time >= next.Time)
            continue;
        const RigKey<T>& key = keys[i - 1];
        if constexpr (std::is_same_v<T, int>) {
            return key.Value;
        } else {
            const float span = next.Time - key.Time;
            // Between a key of 10 at 0.2 and one of 30 at 0.6, time 0.3 gives t = 0.25 and, when
            // linear, 15.
            float t = span > 0 ? (time - key.Time) / span : 1.0f;
            switch (key.Curve.Type) {
            case RigCurve::Kind::Stepped:
                return key.Value;
            case RigCurve::Kind::Eased:
                t = EaseValue(key.Curve.Easing, t);
                break;
            case RigCurve::Kind::Linear:
                break;
            }
            return Mix(key.Value, next.Value, t);
        }
    }
    return keys.back().Value;
}

} // namespace

void RigAnimation::Apply(float time, std::span<const RigPartData> parts, std::span<RigPartPose> pose) const {
    for (const RigPartTimelines& timelines : Parts) {
        // Offsets start from the set-up rather than from the current pose, so repeated calls do
        // not add up.
        const RigPartPose& setup = parts[timelines.Part].Setup;
        RigPartPose& out = pose[timelines.Part];
        if (!timelines.Move.empty())
            out.Position = setup.Position + Sample(timelines.Move, time);
        if (!timelines.Rotate.empty())
            out.Rotation = setup.Rotation + Sample(timelines.Rotate, time);
        if (!timelines.Scale.empty()) {
            const Vec2 s = Sample(timelines.Scale, time);
            out.Scale = {setup.Scale.x * s.x, setup.Scale.y * s.y};
        }
        if (!timelines.Tint.empty())
            out.Tint = Sample(timelines.Tint, time);
        if (!timelines.Image.empty())
            out.Image = Sample(timelines.Image, time);
    }
}

} // namespace Engine
