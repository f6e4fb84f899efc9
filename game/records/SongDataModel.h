#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/ItemPrice.h"
#include "game/records/SongTag.h"

namespace Quillfen::Purrvale {

// One entry of the song catalogue. SongNameDownload is the base name of the song's audio
// and chart files, on the content host and in the shipped assets.
struct SongDataModel {
    int ID = 0;
    std::string Name;
    std::string SongNameDownload;
    std::string Author;
    std::optional<ItemPrice> Price;
    std::optional<std::vector<SongTag>> Tags;
    int BackgroundID = 0;
    bool IsLocal = false;
    int ThemesID = -1;
    bool IsMusicVer2 = false;

    template <class V> void Reflect(V& v) {
        v("ID", ID);
        v("Name", Name);
        v("SongNameDownload", SongNameDownload);
        v("Author", Author);
        v("Price", Price);
        v("Tags", Tags);
        v("BackgroundID", BackgroundID);
        v("IsLocal", IsLocal);
        v("ThemesID", ThemesID);
        v("IsMusicVer2", IsMusicVer2);
    }

    // The name of the song's price type as analytics report it; an entry without a price
    // reports "None".
    std::string_view UnlockTypeName() const { return PriceTypeName(Price ? Price->Type : PriceType::None); }
};

} // namespace Quillfen::Purrvale
