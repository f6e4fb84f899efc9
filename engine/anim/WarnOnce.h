#pragma once
#include <string_view>

namespace Engine {

// Logs a warning the first time this exact message is seen in the process. Bad data (an
// animation name a rig lacks, a skin that is missing) is reported this way, so a mistake
// that repeats every frame or every tap shows up once instead of flooding the log.
void WarnOnce(std::string_view message);

} // namespace Engine
