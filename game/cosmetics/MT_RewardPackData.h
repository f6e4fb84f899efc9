#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/cosmetics/MT_RewardPack.h"
#include "game/cosmetics/MT_RewardPackGroup.h"
#include "game/cosmetics/MT_RewardRate.h"
#include "game/cosmetics/MT_SkinData.h"
#include "game/cosmetics/MT_ThemeData.h"

namespace Engine {
class Sprite;
}

namespace Quillfen::Purrvale::Mewtune {

// The skins and themes the player does not own yet, in ascending id order: what the chest can
// still give. Computed once per draw.
struct MT_RewardRemain {
    std::vector<int> listSkinRemain;
    std::vector<int> listThemeRemain;
};

// The packs of one chest popup, one per chest in row order, and the position of the best prize.
struct MT_RewardList {
    std::vector<MT_RewardPack> packs;
    int best = 0;
};

// The chest's reward tables and the draw of a popup's packs.
//
// The file is one JSON object: "packGroups" (group g, 1-based, is packGroups[g - 1]; groups 1
// and 2 are the item groups, whose skin and theme packs become a random item the player does
// not own), "skinData" and "themeData" (resource paths of the catalogues), "icon_Coin",
// "icon_Star", "icon_SkipAds" (sprite paths), "first_open_order" and "second_open_order" (the
// group of each chest of the player's first two popups) and "rateGroups" (from the third popup
// on, one rate table per chest).
//
// The file is checked when it loads, and each fault is logged as a warning naming the file and
// kept in Problems():
// - a file that is missing, is not a JSON object or has no group at all: the built-in tables;
// - a pack whose type is none of MT_RewardType's is left out (its group stays, so the numbers
//   of the other groups do not move);
// - an open order or the rate tables with fewer than two entries (a popup needs a best and a
//   second prize): the built-in order or tables;
// - a group number outside the groups, in an order or a rate table: clamped into them; a
//   negative rate counts as 0;
// - an order longer than the number of groups + 1, whose bump value (its length - 1) lies past
//   the last group: kept, the bump value being clamped into the groups when it is used.
// At draw time every group number is clamped into the groups, and a group with no valid pack
// draws from the last group that has one; when no group has one the chest gives
// FALLBACK_COIN_AMOUNT coins. So every draw gives one pack per chest, whatever the file holds.
class MT_RewardPackData {
  public:
    static constexpr const char* RESOURCE_PATH = "Data/MT_RewardPackData";
    static constexpr int FALLBACK_COIN_AMOUNT = 50;
    static constexpr int ITEM_GROUP_SKIN = 1;
    static constexpr int ITEM_GROUP_THEME = 2;

    // The built-in tables with the built-in catalogues; nothing is loaded.
    MT_RewardPackData();
    static MT_RewardPackData Load(std::string_view resourcePath = RESOURCE_PATH);
    // `source` names the text in warnings. The catalogues the text names are loaded.
    static MT_RewardPackData Parse(std::string_view text, std::string_view source = "reward pack data");

    template <class V> void Reflect(V& v) {
        v("packGroups", m_packGroups);
        v("skinData", m_skinDataPath);
        v("themeData", m_themeDataPath);
        v("icon_Coin", m_iconCoinPath);
        v("icon_Star", m_iconStarPath);
        v("icon_SkipAds", m_iconSkipAdsPath);
        v("first_open_order", m_firstOpenOrder);
        v("second_open_order", m_secondOpenOrder);
        v("rateGroups", m_rateGroups);
    }

    void SetSkinData(MT_SkinData skinData) { m_skinData = std::move(skinData); }
    void SetThemeData(MT_ThemeData themeData) { m_themeData = std::move(themeData); }

    // Draws the packs of a popup for the profile's owned skins and themes. `rewardTime` is how
    // many popups the player has opened before this one.
    MT_RewardList GetListReward(int rewardTime) const;
    MT_RewardList GetListReward(int rewardTime, const MT_RewardRemain& remain) const;

    // Every id of each catalogue that the owned list lacks, ascending.
    MT_RewardRemain Remaining(const std::vector<int>& ownedSkins, const std::vector<int>& ownedThemes) const;
    // The group of each chest: the fixed orders for the first two popups, then one draw per
    // rate table, where a second draw of group 1 becomes the last group.
    std::vector<int> OpenOrder(int rewardTime) const;
    // A group number drawn from the rates with a roll from 0 to 99.
    int RandomPack(const std::vector<MT_RewardRate>& rates) const;
    // The group the rates give for that roll: the first whose running sum exceeds it, else the
    // last group.
    int GroupForRoll(const std::vector<MT_RewardRate>& rates, int roll) const;
    // Moves the best prize, and the second, away from item groups with nothing left to give;
    // returns the best prize's position. An order of fewer than two entries is left as it is.
    int ConstraintOpenOrder(std::vector<int>& order, const MT_RewardRemain& remain) const;

    bool IsValidPack(const MT_RewardPack& pack, const MT_RewardRemain& remain) const;
    // False for a number outside the groups.
    bool IsValidGroup(int groupNumber, const MT_RewardRemain& remain) const;

    int GroupCount() const { return static_cast<int>(m_packGroups.size()); }
    const std::vector<MT_RewardPackGroup>& PackGroups() const { return m_packGroups; }
    const std::vector<int>& FirstOpenOrder() const { return m_firstOpenOrder; }
    const std::vector<int>& SecondOpenOrder() const { return m_secondOpenOrder; }
    const std::vector<MT_RewardRateGroup>& RateGroups() const { return m_rateGroups; }
    const MT_SkinData& SkinData() const { return m_skinData; }
    const MT_ThemeData& ThemeData() const { return m_themeData; }
    // What the load found wrong and mended, one line each; empty for a sound file.
    const std::vector<std::string>& Problems() const { return m_problems; }

    const std::string& IconCoinPath() const { return m_iconCoinPath; }
    const std::string& IconStarPath() const { return m_iconStarPath; }
    const std::string& IconSkipAdsPath() const { return m_iconSkipAdsPath; }
    std::shared_ptr<const Engine::Sprite> IconCoin() const;
    std::shared_ptr<const Engine::Sprite> IconStar() const;
    std::shared_ptr<const Engine::Sprite> IconSkipAds() const;
    // The star icon for stars, the ticket icon for free skips, the coin icon for anything else.
    const std::string& GetIconPath(const MT_RewardPack& pack) const;
    std::shared_ptr<const Engine::Sprite> GetIcon(const MT_RewardPack& pack) const;
    // The preview background of the theme the pack gives.
    std::shared_ptr<const Engine::Sprite> GetPreviewThemeBG(const MT_RewardPack& pack) const;

  private:
    static MT_RewardPackData Fallback(std::string_view source, std::string_view why);
    // Applies the load checks, noting each repair.
    void Repair(std::string_view source);
    void Problem(std::string_view source, std::string text);
    void LoadCatalogues();

    int ClampGroup(int groupNumber) const;
    void Bump(std::vector<int>& order, std::size_t position) const;
    // The pack of one chest of group `groupNumber`, with the fallbacks above.
    MT_RewardPack DrawPack(int groupNumber, const MT_RewardRemain& remain) const;
    std::vector<const MT_RewardPack*> ValidPacks(int groupNumber, const MT_RewardRemain& remain) const;
    MT_RewardPack RandomPackItem(int groupNumber, const MT_RewardRemain& remain) const;
    MT_RewardPack RandomPackOther(int groupNumber, const MT_RewardRemain& remain) const;
    MT_RewardPack RandomSkinPack(const MT_RewardRemain& remain) const;
    MT_RewardPack RandomThemePack(const MT_RewardRemain& remain) const;

    std::vector<MT_RewardPackGroup> m_packGroups;
    std::string m_skinDataPath = MT_SkinData::RESOURCE_PATH;
    std::string m_themeDataPath = MT_ThemeData::RESOURCE_PATH;
    std::string m_iconCoinPath = "UI/Icons/icon_coin";
    std::string m_iconStarPath = "UI/Icons/icon_star";
    std::string m_iconSkipAdsPath = "UI/Icons/icon_ticket";
    std::vector<int> m_firstOpenOrder;
    std::vector<int> m_secondOpenOrder;
    std::vector<MT_RewardRateGroup> m_rateGroups;

    MT_SkinData m_skinData;
    MT_ThemeData m_themeData;
    std::vector<std::string> m_problems;
};

} // namespace Quillfen::Purrvale::Mewtune
