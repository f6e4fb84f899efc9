#pragma once
#include <optional>
#include <string_view>

#include "engine/anim/Ease.h"

namespace Engine {

// The ease a data file names, spelled as the enum ("OutBack", "InOutSine"); nothing for
// a name that is not an ease. Rig keys and animator steps read their curves with it.
std::optional<Ease> EaseByName(std::string_view name);

} // namespace Engine
