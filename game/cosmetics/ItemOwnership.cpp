/*
 * Keeps the set of owned items of one catalogue and the ads watched towards the rest. Load
 * replaces both from the profile's data, and UnlockedText and AdsViewedList give them back for
 * saving. CountWatchedAd does not mark an item as owned itself; that is left to the `unlock`
 * callback.
 */
#include "game/cosmetics/ItemOwnership.h"

#include <algorithm>

#include "game/records/OwnedIdList.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {

std::string ProgressText(int count, int amount) {
    return std::to_string(count) + "/" + std::to_string(amount);
}

} // namespace

void ItemOwnership::Load(std::string_view unlockedText, const std::vector<ViewedAds>& adsViewed) {
    // A list saved with an id twice (older versions appended a chest's skin even when owned)
    // is read as the set it stands for, and written back that way at the next unlock.
    m_listUnlocked.clear();
    for (int id : OwnedIdList::Split(unlockedText))
        Add(id);
    m_dictAdsViewed.clear();
    // If an id appears twice, the later entry wins.
    for (const ViewedAds& entry : adsViewed)
        m_dictAdsViewed[entry.id] = entry;
}

bool ItemOwnership::IsUnlocked(int id) const {
    return std::ranges::find(m_listUnlocked, id) != m_listUnlocked.end();
}

void ItemOwnership::Add(int id) {
    if (!IsUnlocked(id))
        m_listUnlocked.push_back(id);
}

std::string ItemOwnership::UnlockedText() const {
    return OwnedIdList::Join(m_listUnlocked);
}

std::optional<ViewedAds> ItemOwnership::AdsViewed(int id) const {
    const auto found = m_dictAdsViewed.find(id);
    if (found == m_dictAdsViewed.end())
        return std::nullopt;
    return found->second;
}

int ItemOwnership::ViewedCount(int id) const {
    const std::optional<ViewedAds> entry = AdsViewed(id);
    return entry ? entry->viewedCount : 0;
}

std::vector<ViewedAds> ItemOwnership::AdsViewedList() const {
    std::vector<ViewedAds> list;
    list.reserve(m_dictAdsViewed.size());
    // The map is keyed by id, so the list comes out in ascending id order.
    for (const auto& [id, entry] : m_dictAdsViewed)
        list.push_back(entry);
    return list;
}

std::string ItemOwnership::ViewedCountString(int id, int amount) const {
    return ProgressText(ViewedCount(id), amount);
}

void ItemOwnership::CountWatchedAd(int id, int amount, const std::function<void(int id)>& unlock,
                                   const std::function<void(const std::string& progress)>& onProgress,
                                   const std::function<void()>& onUnlocked) {
    ViewedAds& entry = m_dictAdsViewed.try_emplace(id, ViewedAds{id, 0}).first->second;
    // Copied out because the erase below destroys `entry`. With a price of 3 and 2 ads on record,
    // count becomes 3 and the item unlocks.
    const int count = ++entry.viewedCount;
    if (count >= amount) {
        // Dropped before the callbacks run, so a callback that saves AdsViewedList no longer finds
        // this item in it.
        m_dictAdsViewed.erase(id);
        if (unlock)
            unlock(id);
        if (onUnlocked)
            onUnlocked();
    } else if (onProgress) {
        onProgress(ProgressText(count, amount));
    }
}

} // namespace Quillfen::Purrvale::Mewtune
