#pragma once
#include <string>

namespace Quillfen {

// Developer overrides for a debug build, kept in the save file "debug_data". The game
// forces debug mode off when it starts, so nothing reads these in a player's game.
struct QFDebugDataModel {
    static constexpr const char* FILE_NAME = "debug_data";

    bool IsSkipAds = false;
    bool IsAutoPlay = false;
    std::string CurrentCountry;
    bool DisableUI = false;

    template <class V> void Reflect(V& v) {
        v("IsSkipAds", IsSkipAds);
        v("IsAutoPlay", IsAutoPlay);
        v("CurrentCountry", CurrentCountry);
        v("DisableUI", DisableUI);
    }
};

} // namespace Quillfen
