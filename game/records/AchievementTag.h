#pragma once

namespace Quillfen::Purrvale {

// Daily goals and their counters start over on each new calendar day; Once goals never do.
enum class AchievementTag : int { Daily = 0, Once = 1 };

} // namespace Quillfen::Purrvale
