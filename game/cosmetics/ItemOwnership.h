#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/ViewedAds.h"

namespace Quillfen::Purrvale::Mewtune {

// Which items of one catalogue the player owns, and how many rewarded ads the player has
// watched towards items priced in ads: the skin and the theme managers each keep one, read
// from the profile and written back to it after every change.
class ItemOwnership {
  public:
    // `unlockedText` is the profile's owned list ("0,1,3"), `adsViewed` its ad progress.
    void Load(std::string_view unlockedText, const std::vector<ViewedAds>& adsViewed);

    bool IsUnlocked(int id) const;
    // Appends the id, unless it is owned already.
    void Add(int id);
    // The owned ids in the order they were added, as the profile stores them.
    std::string UnlockedText() const;

    std::optional<ViewedAds> AdsViewed(int id) const;
    // 0 for an item with no progress.
    int ViewedCount(int id) const;
    // The progress of every item, for the profile.
    std::vector<ViewedAds> AdsViewedList() const;
    // The progress as the shop shows it: "1/3".
    std::string ViewedCountString(int id, int amount) const;

    // Counts one more watched ad towards an item priced at `amount` ads. When the count
    // reaches the price the item's progress is dropped, `unlock` owns it and `onUnlocked`
    // runs; otherwise `onProgress` is told the progress text. Either callback may be empty.
    void CountWatchedAd(int id, int amount, const std::function<void(int id)>& unlock,
                        const std::function<void(const std::string& progress)>& onProgress,
                        const std::function<void()>& onUnlocked);

  private:
    std::vector<int> m_listUnlocked;
    std::map<int, ViewedAds> m_dictAdsViewed;
};

} // namespace Quillfen::Purrvale::Mewtune
