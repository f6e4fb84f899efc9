#pragma once

namespace Engine {

// The standard easing curves. Every curve maps progress 0 to 0 and 1 to 1; In curves start
// slowly, Out curves end slowly, InOut curves do both and pass through (0.5, 0.5).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How far the Back curves swing past their ends: about 10 % of the distance.
constexpr float BACK_OVERSHOOT = 1.70158f;

// The eased value of progress `t` (0..1). `overshoot` shapes only the Back curves.
float EaseValue(Ease ease, float t, float overshoot = BACK_OVERSHOOT);

} // namespace Engine
