#pragma once
#include <string>
#include <string_view>

namespace Quillfen::Purrvale {

// The player's visual offset: how much later (positive) or earlier (negative) a tile
// reaches the cat's mouth than the song's note at it is heard, in real milliseconds, to
// make up for a screen or an output that lags the other. It is kept per audio output, as
// each output lags by its own amount, under QFPrefsKeys::VISUAL_OFFSET_MS_ followed by the
// output's name. A stored value outside the range reads as the nearest end of it.
class VisualOffset {
  public:
    static constexpr int MIN_MS = -500;
    static constexpr int MAX_MS = 500;

    static int Load(std::string_view outputName);
    // Stores the offset kept inside the range; returns what was kept.
    static int Store(std::string_view outputName, int milliseconds);
    // The preference key for an output.
    static std::string PrefsKey(std::string_view outputName);
};

} // namespace Quillfen::Purrvale
