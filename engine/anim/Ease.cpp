#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace Engine {
namespace {

// Each family is written once as its In curve, for 0 < t <= 1; Out and InOut are derived
// from it, so the three members of a family can never disagree.
float InCurve(Ease family, float t, float overshoot) {
    switch (family) {
    case Ease::InSine:
        return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::InQuad:
        return t * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::InCirc:
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::InBack:
        return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::InElastic: {
        constexpr float PERIOD = 2.0f * PI / 3.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * PERIOD);
    }
    case Ease::InBounce: {
        // The bounce is naturally an Out curve: the In form mirrors it.
        float u = 1.0f - t;
        constexpr float N = 7.5625f, D = 2.75f;
        float out;
        if (u < 1.0f / D) {
            out = N * u * u;
        } else if (u < 2.0f / D) {
            u -= 1.5f / D;
            out = N * u * u + 0.75f;
        } else if (u < 2.5f / D) {
            u -= 2.25f / D;
            out = N * u * u + 0.9375f;
        } else {
            u -= 2.625f / D;
            out = N * u * u + 0.984375f;
        }
        return 1.0f - out;
    }
    default:
        return t;
    }
}

static_assert(static_cast<int>(Ease::InOutBounce) == 30, "families must stay laid out In, Out, InOut");

} // namespace

float EaseValue(Ease ease, float t, float overshoot) {
    // Exact ends, whatever rounding the curves have: a finished tween sits exactly on its target.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    if (ease == Ease::Linear)
        return t;
    // Families are laid out In, Out, InOut after Linear.
    const int index = static_cast<int>(ease) - 1;
    const Ease family = static_cast<Ease>(index / 3 * 3 + 1);
    switch (index % 3) {
    case 0:
        return InCurve(family, t, overshoot);
    case 1:
        return 1.0f - InCurve(family, 1.0f - t, overshoot);
    default:
        // The InOut form of Back uses the larger swing that the standard curves give it.
        if (family == Ease::InBack)
            overshoot *= 1.525f;
        return t < 0.5f ? 0.5f * InCurve(family, 2.0f * t, overshoot)
                        : 1.0f - 0.5f * InCurve(family, 2.0f - 2.0f * t, overshoot);
    }
}

} // namespace Engine
