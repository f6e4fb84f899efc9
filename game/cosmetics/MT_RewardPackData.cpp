/*
 * Builds the reward tables of a chest popup from JSON or built-in values, then draws one pack per
 * chest from them. Loading has a fixed order: the text is read over the defaults, its group
 * numbers are mended, and the catalogues are loaded last from the paths that result. A draw turns
 * the popup count into a row of group numbers, lets ConstraintOpenOrder rewrite that row for what
 * the player still lacks, and then picks a pack for each number. The draw methods are const, so a
 * draw changes none of the tables.
 */
#include "game/cosmetics/MT_RewardPackData.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "engine/render/Sprite.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/records/OwnedIdList.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {

constexpr int ROLL_RANGE = 100;

// Each pair is a group number and its rate, so {3, 70} at the head of a table gives group 3 the
// rolls 0 to 69.
std::vector<MT_RewardRate> Rates(std::initializer_list<std::pair<int, int>> lines) {
    std::vector<MT_RewardRate> rates;
    for (const auto& [index, rate] : lines)
        rates.push_back({index, rate});
    return rates;
}

std::shared_ptr<const Engine::Sprite> LoadSprite(const std::string& path) {
    // Sprites are registered as a resource kind with the animation library.
    Engine::RegisterAnimTypes();
    return Engine::Resources::Load<Engine::Sprite>(path);
}

// Walks the catalogue ids rather than the owned ones, so the result is ascending and owned ids
// outside the catalogue have no effect: a total of 4 with {0, 2, 9} owned leaves {1, 3}.
std::vector<int> Remain(int total, const std::vector<int>& owned) {
    std::vector<int> remain;
    for (int id = 0; id < total; ++id)
        if (std::find(owned.begin(), owned.end(), id) == owned.end())
            remain.push_back(id);
    return remain;
}

// The upper bound is exclusive, so the result indexes a list of `count` entries. The count must be
// above zero, which DrawPack ensures by settling on a valid group first.
int PickIndex(std::size_t count) {
    return Engine::Random::Range(0, static_cast<int>(count));
}

} // namespace

// The tables used where the file gives none: five groups (skins, themes, small coins, more
// coins or a star, a ticket or many coins) and six chests a popup.
MT_RewardPackData::MT_RewardPackData()
    : m_packGroups{
          {1, {{MT_RewardType::Skin, "", 0}}},
          {2, {{MT_RewardType::Theme, "", 0}}},
          {3, {{MT_RewardType::Coin, "", 50}, {MT_RewardType::Coin, "", 80}}},
          {4, {{MT_RewardType::Coin, "", 150}, {MT_RewardType::Star, "", 1}}},
          {5, {{MT_RewardType::FreeSkip, "", 1}, {MT_RewardType::Coin, "", 300}}},
      },
      m_firstOpenOrder{3, 1, 4, 3, 5, 4}, m_secondOpenOrder{4, 2, 3, 5, 3, 4},
      m_rateGroups{
          {Rates({{3, 70}, {4, 30}})},
          {Rates({{1, 10}, {2, 10}, {3, 50}, {4, 30}})},
          {Rates({{3, 60}, {4, 30}, {5, 10}})},
          {Rates({{1, 10}, {2, 10}, {3, 40}, {4, 30}, {5, 10}})},
          {Rates({{3, 50}, {4, 35}, {5, 15}})},
          {Rates({{1, 5}, {2, 5}, {3, 45}, {4, 30}, {5, 15}})},
      } {}

// The resource path doubles as the source name in warnings, and a failed load hands its reason on
// to Fallback.
MT_RewardPackData MT_RewardPackData::Load(std::string_view resourcePath) {
    std::string why;
    auto asset = Engine::Resources::Load<Engine::TextAsset>(resourcePath, &why);
    if (!asset)
        return Fallback(resourcePath, why);
    return Parse(asset->Text, resourcePath);
}

MT_RewardPackData MT_RewardPackData::Parse(std::string_view text, std::string_view source) {
    std::string why;
    const std::optional<Engine::Json> json = Engine::ParseJson(text, &why);
    if (!json)
        return Fallback(source, why);
    if (!json->is_object())
        return Fallback(source, "not a JSON object");

    MT_RewardPackData data;
    Engine::JsonReadOptions options;
    // Writes to `data` while FromJsonValue is still filling it, so mismatches join the same
    // problem list that Repair adds to.
    options.OnMismatch = [&data, source](std::string_view path, std::string_view expected) {
        data.Problem(source, std::string(path) + " left out, expected " + std::string(expected));
    };
    // Read over the built-in tables: a key the file does not give keeps the built-in value.
    Engine::FromJsonValue(*json, data, options);
    // A missing key keeps the built-in groups, so this catches a list that is given but ends up
    // empty. Repair must not run without groups, because its std::clamp from 1 to the group count
    // needs a count of at least 1.
    if (data.m_packGroups.empty())
        return Fallback(source, "no pack group");
    data.Repair(source);
    // Comes after the read because the file can change both catalogue paths.
    data.LoadCatalogues();
    return data;
}

// Starts from a fresh object, so nothing read from the rejected text survives, catalogue paths
// included, and Problems() holds just this one entry.
MT_RewardPackData MT_RewardPackData::Fallback(std::string_view source, std::string_view why) {
    MT_RewardPackData data;
    data.Problem(source, "unusable (" + std::string(why) + "); using the built-in reward tables");
    data.LoadCatalogues();
    return data;
}

// The log line names the source, while the kept entry is the bare text. The move comes last
// because the log line still needs the text.
void MT_RewardPackData::Problem(std::string_view source, std::string text) {
    Engine::Log::Warn(std::string(source) + ": " + text);
    m_problems.push_back(std::move(text));
}

void MT_RewardPackData::LoadCatalogues() {
    m_skinData = MT_SkinData::Load(m_skinDataPath);
    m_themeData = MT_ThemeData::Load(m_themeDataPath);
}

void MT_RewardPackData::Repair(std::string_view source) {
    for (std::size_t g = 0; g < m_packGroups.size(); ++g) {
        std::vector<MT_RewardPack>& packs = m_packGroups[g].packs;
        // remove_if shifts the known packs to the front in their old order and leaves the tail
        // from `unknown` on to be erased. The tail is counted before the erase, which invalidates
        // these iterators.
        const auto unknown = std::remove_if(packs.begin(), packs.end(), [](const MT_RewardPack& pack) {
            return !IsKnownRewardType(pack.type);
        });
        if (unknown != packs.end()) {
            Problem(source, "group " + std::to_string(g + 1) + ": " + std::to_string(packs.end() - unknown) +
                                " packs of unknown type left out");
            packs.erase(unknown, packs.end());
        }
    }

    const MT_RewardPackData builtIn;
    // Holds for the whole repair, since packs are erased inside groups but no group is removed.
    const int groups = GroupCount();
    auto clampNumber = [&](int& number, const std::string& where) {
        const int clamped = std::clamp(number, 1, groups);
        if (clamped != number) {
            Problem(source, where + ": group " + std::to_string(number) + " is not one of the " +
                                std::to_string(groups) + " groups; using " + std::to_string(clamped));
            number = clamped;
        }
    };
    auto checkOrder = [&](std::vector<int>& order, const std::vector<int>& fallback,
                          const std::string& name) {
        // The replacement comes before the clamping, because the built-in orders name groups up to
        // 5 and the file may define fewer. With 3 groups, {3, 1, 4, 3, 5, 4} ends up as {3, 1, 3,
        // 3, 3, 3}.
        if (order.size() < 2) {
            Problem(source, name + " has fewer than two chests; using the built-in order");
            order = fallback;
        }
        for (std::size_t i = 0; i < order.size(); ++i)
            clampNumber(order[i], name + "[" + std::to_string(i) + "]");
        // Bump can use the length - 1 as a group number: with 5 groups, an order of 8 would ask
        // for group 7. This only warns; Bump does the clamping.
        if (static_cast<int>(order.size()) - 1 > groups)
            Problem(source, name + " is longer than the groups + 1; its bump value is clamped to group " +
                                std::to_string(groups));
    };
    checkOrder(m_firstOpenOrder, builtIn.m_firstOpenOrder, "first_open_order");
    checkOrder(m_secondOpenOrder, builtIn.m_secondOpenOrder, "second_open_order");

    if (m_rateGroups.size() < 2) {
        Problem(source, "rateGroups has fewer than two chests; using the built-in rate tables");
        m_rateGroups = builtIn.m_rateGroups;
    }
    for (std::size_t i = 0; i < m_rateGroups.size(); ++i) {
        for (std::size_t r = 0; r < m_rateGroups[i].rates.size(); ++r) {
            MT_RewardRate& rate = m_rateGroups[i].rates[r];
            const std::string where =
                "rateGroups[" + std::to_string(i) + "].rates[" + std::to_string(r) + "]";
            clampNumber(rate.index, where);
            // A negative rate would pull down the running sum in GroupForRoll and shrink the next
            // group's share. With rates 60, -20, 30 the sums are 60, 40, 70, so the third group
            // would get 10 rolls instead of 30.
            if (rate.rate < 0) {
                Problem(source, where + ": negative rate counts as 0");
                rate.rate = 0;
            }
        }
    }
    if (static_cast<int>(m_rateGroups.size()) - 1 > groups)
        Problem(source, "rateGroups is longer than the groups + 1; its bump value is clamped to group " +
                            std::to_string(groups));
}

MT_RewardList MT_RewardPackData::GetListReward(int rewardTime) const {
    const ProfileManager* profile = ProfileManager::Instance();
    return GetListReward(rewardTime, Remaining(OwnedIdList::Split(profile->ListMewtuneSkinUnlocked()),
                                               OwnedIdList::Split(profile->ListMewtuneThemeUnlocked())));
}

MT_RewardList MT_RewardPackData::GetListReward(int rewardTime, const MT_RewardRemain& remain) const {
    MT_RewardList list;
    std::vector<int> order = OpenOrder(rewardTime);
    // Must run before any pack is drawn, since it rewrites `order` in place. The packs are added
    // in that same order, so `best` is an index into them too.
    list.best = ConstraintOpenOrder(order, remain);
    list.packs.reserve(order.size());
    for (int groupNumber : order)
        list.packs.push_back(DrawPack(groupNumber, remain));
    return list;
}

MT_RewardRemain MT_RewardPackData::Remaining(const std::vector<int>& ownedSkins,
                                             const std::vector<int>& ownedThemes) const {
    return {Remain(m_skinData.TotalSkin(), ownedSkins), Remain(m_themeData.TotalTheme(), ownedThemes)};
}

std::vector<int> MT_RewardPackData::OpenOrder(int rewardTime) const {
    if (rewardTime == 0)
        return m_firstOpenOrder;
    if (rewardTime == 1)
        return m_secondOpenOrder;
    // The row has one chest per rate table, so its length can differ from that of the fixed
    // orders. The first chest to draw group 1 keeps it; with five groups, a later one becomes 5.
    std::vector<int> order;
    order.reserve(m_rateGroups.size());
    for (const MT_RewardRateGroup& rateGroup : m_rateGroups) {
        int groupNumber = RandomPack(rateGroup.rates);
        // The best item group is worth one chest of a popup at most.
        if (groupNumber == ITEM_GROUP_SKIN &&
            std::find(order.begin(), order.end(), ITEM_GROUP_SKIN) != order.end())
            groupNumber = GroupCount();
        order.push_back(groupNumber);
    }
    return order;
}

int MT_RewardPackData::RandomPack(const std::vector<MT_RewardRate>& rates) const {
    return GroupForRoll(rates, Engine::Random::Range(0, ROLL_RANGE));
}

// With rates {1, 10}, {2, 10}, {3, 50}, {4, 30} the sums are 10, 20, 70, 100, so a roll of 15
// gives group 2. A rate of 0 is never picked, and if the rates add up to 70, rolls 70 to 99 go to
// the last group.
int MT_RewardPackData::GroupForRoll(const std::vector<MT_RewardRate>& rates, int roll) const {
    int sum = 0;
    for (const MT_RewardRate& rate : rates) {
        sum += rate.rate;
        if (roll < sum)
            return rate.index;
    }
    return GroupCount();
}

// The lowest group number counts as the best prize. Its position stays put; only the numbers at
// the best and second positions are rewritten.
int MT_RewardPackData::ConstraintOpenOrder(std::vector<int>& order, const MT_RewardRemain& remain) const {
    if (order.size() < 2)
        return 0;
    // Sorts a copy so that `order` keeps its chest positions. For {3, 1, 4, 3, 5, 4} the two
    // lowest are 1 and 3, so best is 1 and second is 0.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Finds the first match, so two equal lowest numbers give the same position for best and
    // second.
    const auto positionOf = [&order](int value) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), value) - order.begin());
    };
    const std::size_t best = positionOf(sorted[0]);
    const std::size_t second = positionOf(sorted[1]);

    const bool skinsValid = IsValidGroup(ITEM_GROUP_SKIN, remain);
    const bool themesValid = IsValidGroup(ITEM_GROUP_THEME, remain);
    // Applies whatever number the second prize holds, not just the theme group: in the example its
    // 3 becomes 4.
    if (!themesValid)
        Bump(order, second);
    if (skinsValid)
        return static_cast<int>(best);
    // With skins gone but themes left, the theme group passes through the second position to the
    // best one, and the example becomes {3, 2, 4, 3, 5, 4}.
    if (themesValid)
        order[second] = ITEM_GROUP_THEME;
    // The copy precedes the bump, so the best chest takes the second's number and the second moves
    // on. With skins and themes both gone, the example ends as {5, 4, 4, 3, 5, 4}.
    order[best] = order[second];
    Bump(order, second);
    return static_cast<int>(best);
}

void MT_RewardPackData::Bump(std::vector<int>& order, std::size_t position) const {
    int& entry = order[position];
    entry += 1;
    // Reaching the last group switches to the length - 1 instead. With 5 groups, a 4 becomes 5 in
    // a row of six chests but 3 in a row of four.
    if (entry >= GroupCount())
        entry = static_cast<int>(order.size()) - 1;
    // An order longer than the groups + 1 would bump past the last group.
    entry = ClampGroup(entry);
}

int MT_RewardPackData::ClampGroup(int groupNumber) const {
    // std::clamp needs a high bound no lower than its low one, hence the inner max.
    return std::clamp(groupNumber, 1, std::max(GroupCount(), 1));
}

bool MT_RewardPackData::IsValidPack(const MT_RewardPack& pack, const MT_RewardRemain& remain) const {
    switch (pack.type) {
    case MT_RewardType::Theme:
        return !remain.listThemeRemain.empty();
    case MT_RewardType::Skin:
        return !remain.listSkinRemain.empty();
    default:
        return true;
    }
}

bool MT_RewardPackData::IsValidGroup(int groupNumber, const MT_RewardRemain& remain) const {
    // Guards the index below and lets ConstraintOpenOrder ask about group 2 even when the tables
    // have a single group. An empty group fails too, as any_of over nothing is false.
    if (groupNumber < 1 || groupNumber > GroupCount())
        return false;
    const auto& packs = m_packGroups[static_cast<std::size_t>(groupNumber - 1)].packs;
    return std::any_of(packs.begin(), packs.end(),
                       [&](const MT_RewardPack& pack) { return IsValidPack(pack, remain); });
}

// The group number must already lie within the groups. The pointers lead into m_packGroups and
// hold only while that table is unchanged.
std::vector<const MT_RewardPack*> MT_RewardPackData::ValidPacks(int groupNumber,
                                                                const MT_RewardRemain& remain) const {
    std::vector<const MT_RewardPack*> valid;
    for (const MT_RewardPack& pack : m_packGroups[static_cast<std::size_t>(groupNumber - 1)].packs)
        if (IsValidPack(pack, remain))
            valid.push_back(&pack);
    return valid;
}

MT_RewardPack MT_RewardPackData::DrawPack(int groupNumber, const MT_RewardRemain& remain) const {
    groupNumber = ClampGroup(groupNumber);
    if (!IsValidGroup(groupNumber, remain)) {
        // Nothing left here (an item group whose items are all owned, or an empty group):
        // the last group that can still pay stands in, else a few coins.
        groupNumber = GroupCount();
        // Searches from the last group down. With the built-in tables and every theme owned, a
        // chest of group 2 is paid from group 5: a ticket or 300 coins.
        while (groupNumber >= 1 && !IsValidGroup(groupNumber, remain))
            --groupNumber;
        if (groupNumber < 1)
            return {MT_RewardType::Coin, "", FALLBACK_COIN_AMOUNT};
    }
    if (groupNumber == ITEM_GROUP_SKIN || groupNumber == ITEM_GROUP_THEME)
        return RandomPackItem(groupNumber, remain);
    return RandomPackOther(groupNumber, remain);
}

// The picked pack decides only the kind of item; the item itself comes from `remain`, whose list
// is not empty because IsValidPack let that kind through. A coin, star or free-skip pack in an
// item group is paid as written.
MT_RewardPack MT_RewardPackData::RandomPackItem(int groupNumber, const MT_RewardRemain& remain) const {
    const std::vector<const MT_RewardPack*> valid = ValidPacks(groupNumber, remain);
    const MT_RewardPack& picked = *valid[static_cast<std::size_t>(PickIndex(valid.size()))];
    if (picked.type == MT_RewardType::Theme)
        return RandomThemePack(remain);
    if (picked.type == MT_RewardType::Skin)
        return RandomSkinPack(remain);
    return picked;
}

MT_RewardPack MT_RewardPackData::RandomPackOther(int groupNumber, const MT_RewardRemain& remain) const {
    const std::vector<const MT_RewardPack*> valid = ValidPacks(groupNumber, remain);
    return *valid[static_cast<std::size_t>(PickIndex(valid.size()))];
}

MT_RewardPack MT_RewardPackData::RandomSkinPack(const MT_RewardRemain& remain) const {
    // The random number is a position in the remaining list, not an id: with {1, 3} left, position
    // 1 gives skin 3.
    const int id = remain.listSkinRemain[static_cast<std::size_t>(PickIndex(remain.listSkinRemain.size()))];
    return {MT_RewardType::Skin, m_skinData.Skin(id).skinName, id};
}

MT_RewardPack MT_RewardPackData::RandomThemePack(const MT_RewardRemain& remain) const {
    const int id = remain.listThemeRemain[static_cast<std::size_t>(PickIndex(remain.listThemeRemain.size()))];
    // The name stays empty, so the id in `amount` is what GetPreviewThemeBG uses to find the theme
    // again.
    return {MT_RewardType::Theme, "", id};
}

std::shared_ptr<const Engine::Sprite> MT_RewardPackData::IconCoin() const {
    return LoadSprite(m_iconCoinPath);
}

std::shared_ptr<const Engine::Sprite> MT_RewardPackData::IconStar() const {
    return LoadSprite(m_iconStarPath);
}

std::shared_ptr<const Engine::Sprite> MT_RewardPackData::IconSkipAds() const {
    return LoadSprite(m_iconSkipAdsPath);
}

// The reference is to a member, so it lasts no longer than this object. Skin and theme packs get
// the coin path.
const std::string& MT_RewardPackData::GetIconPath(const MT_RewardPack& pack) const {
    switch (pack.type) {
    case MT_RewardType::Star:
        return m_iconStarPath;
    case MT_RewardType::FreeSkip:
        return m_iconSkipAdsPath;
    default:
        return m_iconCoinPath;
    }
}

std::shared_ptr<const Engine::Sprite> MT_RewardPackData::GetIcon(const MT_RewardPack& pack) const {
    return LoadSprite(GetIconPath(pack));
}

// Pass only theme packs: `amount` is read as a theme id whatever the type, so a pack of 50 coins
// would ask for theme 50.
std::shared_ptr<const Engine::Sprite> MT_RewardPackData::GetPreviewThemeBG(const MT_RewardPack& pack) const {
    return ThemeManager::GetPreviewBG(m_themeData.Theme(pack.amount).name);
}

} // namespace Quillfen::Purrvale::Mewtune
