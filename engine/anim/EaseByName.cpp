/*
 * Finds an ease by its spelling, scanning a table fixed at compile time and returning the first
 * match.
 */
#include "engine/anim/EaseByName.h"

#include <array>
#include <utility>

namespace Engine {
namespace {

// A new ease needs both a row here and a larger count. With the count raised but the row
// forgotten, the last entry would be an empty name paired with Linear, and an empty string would
// then be accepted as an ease.
constexpr std::array<std::pair<std::string_view, Ease>, 31> EASE_NAMES{{
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

} // namespace

// The whole name must match, case included: "outback" gives nothing, which AnimatorStep::AddTo
// reports as an unknown ease.
std::optional<Ease> EaseByName(std::string_view name) {
    for (const auto& [easeName, ease] : EASE_NAMES)
        if (easeName == name)
            return ease;
    return std::nullopt;
}

} // namespace Engine
