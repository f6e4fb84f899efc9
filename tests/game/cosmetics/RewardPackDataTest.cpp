#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/cosmetics/MT_RewardPackData.h"
#include "game/data/ProfileManager.h"
#include "game/records/OwnedIdList.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

// Five groups whose packs tell their group apart: skins, themes, then 10, 20 and 30 coins.
// The first order is the one of the worked example.
constexpr const char* DATA = R"({
  "packGroups": [
    {"id": 1, "packs": [{"type": 0}]},
    {"id": 2, "packs": [{"type": 2}]},
    {"id": 3, "packs": [{"type": 1, "amount": 10}]},
    {"id": 4, "packs": [{"type": 1, "amount": 20}]},
    {"id": 5, "packs": [{"type": 1, "amount": 30}]}
  ],
  "first_open_order": [3, 1, 4, 2, 3],
  "second_open_order": [4, 2, 3, 5],
  "rateGroups": [
    {"rates": [{"index": 1, "rate": 100}]},
    {"rates": [{"index": 1, "rate": 100}]},
    {"rates": [{"index": 1, "rate": 100}]},
    {"rates": [{"index": 1, "rate": 100}]}
  ]
})";

// The group a pack of DATA came from.
int GroupOf(const MT_RewardPack& pack) {
    switch (pack.type) {
    case MT_RewardType::Skin:
        return 1;
    case MT_RewardType::Theme:
        return 2;
    default:
        return 2 + pack.amount / 10;
    }
}

std::vector<int> GroupsOf(const MT_RewardList& list) {
    std::vector<int> groups;
    for (const MT_RewardPack& pack : list.packs)
        groups.push_back(GroupOf(pack));
    return groups;
}

std::vector<int> AllIds(int count) {
    std::vector<int> ids;
    for (int id = 0; id < count; ++id)
        ids.push_back(id);
    return ids;
}

class RewardPackDataTest : public ::testing::Test {
  protected:
    RewardPackDataTest() { Engine::Random::Seed(20270102); }

    // What is left with every item owned, or all but the given skin and theme (-1: none spared).
    MT_RewardRemain OwningAllBut(int skin, int theme) const {
        std::vector<int> skins = AllIds(Data.SkinData().TotalSkin());
        std::vector<int> themes = AllIds(Data.ThemeData().TotalTheme());
        std::erase(skins, skin);
        std::erase(themes, theme);
        return Data.Remaining(skins, themes);
    }
    MT_RewardRemain Everything() const { return Data.Remaining({}, {}); }

    MT_RewardPackData Data = MT_RewardPackData::Parse(DATA);
};

TEST_F(RewardPackDataTest, TheFirstTwoPopupsFollowTheirFixedOrdersForTheProfile) {
    GameHarness game;
    ProfileManager& profile = *ProfileManager::Instance();
    ASSERT_EQ(profile.MT_RewardTimes(), 0);
    profile.SetListMewtuneSkinUnlocked("0,1,3");

    const MT_RewardList first = Data.GetListReward(profile.MT_RewardTimes());
    EXPECT_EQ(GroupsOf(first), (std::vector<int>{3, 1, 4, 2, 3}));
    // The best prize is the skin chest, and its skin is one the player lacks.
    EXPECT_EQ(first.best, 1);
    const MT_RewardPack& skin = first.packs[1];
    EXPECT_FALSE(std::ranges::count(OwnedIdList::Split(profile.ListMewtuneSkinUnlocked()), skin.amount));
    EXPECT_EQ(skin.itemName, Data.SkinData().Skin(skin.amount).skinName);

    const MT_RewardList second = Data.GetListReward(1);
    EXPECT_EQ(GroupsOf(second), (std::vector<int>{4, 2, 3, 5}));
    EXPECT_EQ(second.best, 1);
}

TEST_F(RewardPackDataTest, ARollPicksTheFirstRateWhoseRunningSumExceedsIt) {
    const std::vector<MT_RewardRate> full = {{1, 10}, {3, 60}, {4, 30}};
    const std::vector<MT_RewardRate> short90 = {{1, 10}, {3, 60}, {4, 20}};
    struct Case {
        const std::vector<MT_RewardRate>* Rates;
        int Roll;
        int Group;
    };
    const std::vector<MT_RewardRate> none;
    const Case cases[] = {
        {&full, 0, 1},     {&full, 9, 1},  {&full, 10, 3},    {&full, 69, 3},
        {&full, 70, 4},    {&full, 99, 4}, {&short90, 89, 4}, {&short90, 90, 5},
        {&short90, 99, 5}, {&none, 0, 5}, // no rate at all: the last group
    };
    for (const Case& c : cases)
        EXPECT_EQ(Data.GroupForRoll(*c.Rates, c.Roll), c.Group) << "roll " << c.Roll;
}

TEST_F(RewardPackDataTest, SeededDrawsFollowTheRatesWithinTheirBinomialSpread) {
    // Rates adding up to 90 leave the last group the other 10%: a roll range one short or one
    // long would shift it by a whole percent, several spreads at this count.
    const std::vector<MT_RewardRate> rates = {{1, 10}, {3, 60}, {4, 20}};
    const std::map<int, double> expected = {{1, 0.10}, {3, 0.60}, {4, 0.20}, {5, 0.10}};
    constexpr int DRAWS = 40000;
    std::map<int, int> counts;
    for (int i = 0; i < DRAWS; ++i)
        ++counts[Data.RandomPack(rates)];

    for (const auto& [group, p] : expected) {
        const double mean = DRAWS * p;
        const double spread = std::sqrt(DRAWS * p * (1.0 - p));
        EXPECT_NEAR(counts[group], mean, 4.5 * spread) << "group " << group;
    }
    EXPECT_EQ(counts.size(), expected.size()) << "a group with no rate was drawn";
}

TEST_F(RewardPackDataTest, FromTheThirdPopupOnGroup1IsDrawnOnceAtMost) {
    // Every rate table gives group 1: the repeats become the last group.
    for (int rewardTime : {2, 3, 40})
        EXPECT_EQ(Data.OpenOrder(rewardTime), (std::vector<int>{1, 5, 5, 5})) << rewardTime;

    const MT_RewardPackData shipped = MT_RewardPackData::Load();
    for (int popup = 0; popup < 2000; ++popup) {
        const std::vector<int> order = shipped.OpenOrder(2 + popup);
        ASSERT_EQ(order.size(), shipped.RateGroups().size());
        ASSERT_LE(std::ranges::count(order, 1), 1) << "popup " << popup;
    }
}

TEST_F(RewardPackDataTest, TheConstraintMovesTheBestPrizeToAGroupThatCanPay) {
    struct Case {
        const char* Left;
        MT_RewardRemain Remain;
        std::vector<int> Order;
    };
    const Case cases[] = {
        {"skins and themes", Everything(), {3, 1, 4, 2, 3}},
        {"skins only", OwningAllBut(0, -1), {3, 1, 4, 3, 3}},
        {"themes only", OwningAllBut(-1, 0), {3, 2, 4, 3, 3}},
        {"nothing", OwningAllBut(-1, -1), {3, 3, 4, 4, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int> order = Data.FirstOpenOrder();
        EXPECT_EQ(Data.ConstraintOpenOrder(order, c.Remain), 1) << c.Left;
        EXPECT_EQ(order, c.Order) << c.Left;
        // The draw follows the moved order.
        EXPECT_EQ(GroupsOf(Data.GetListReward(0, c.Remain)), c.Order) << c.Left;
    }
}

TEST_F(RewardPackDataTest, ItemPacksBecomeASkinOrThemeThePlayerLacks) {
    const MT_RewardRemain remain = OwningAllBut(5, 2);
    for (int popup = 0; popup < 50; ++popup) {
        for (const MT_RewardPack& pack : Data.GetListReward(popup % 3, remain).packs) {
            if (pack.type == MT_RewardType::Skin) {
                EXPECT_EQ(pack, (MT_RewardPack{MT_RewardType::Skin, Data.SkinData().Skin(5).skinName, 5}));
            } else if (pack.type == MT_RewardType::Theme) {
                EXPECT_EQ(pack, (MT_RewardPack{MT_RewardType::Theme, "", 2}));
            }
        }
    }
}

TEST_F(RewardPackDataTest, AGroupWithNothingLeftDrawsFromTheLastGroupThatCanPay) {
    // Group 5 holds only a theme; the second order draws group 2 where the constraint does not
    // reach (it moves the best and second prizes only).
    const MT_RewardPackData data = MT_RewardPackData::Parse(R"({
      "packGroups": [
        {"packs": [{"type": 0}]}, {"packs": [{"type": 2}]}, {"packs": [{"type": 1, "amount": 10}]},
        {"packs": [{"type": 1, "amount": 20}]}, {"packs": [{"type": 2, "amount": 3}]}
      ],
      "first_open_order": [5, 3, 2, 2],
      "second_open_order": [4, 5]
    })");
    const MT_RewardRemain noThemes = data.Remaining({}, AllIds(data.ThemeData().TotalTheme()));
    // Best is the group-2 chest at 2, which bumps to 3; the other group-2 chest and the group-5
    // chest fall back to group 4.
    EXPECT_EQ(GroupsOf(data.GetListReward(0, noThemes)), (std::vector<int>{4, 3, 3, 4}));

    // Nothing anywhere can pay: a few coins each.
    const MT_RewardPackData itemsOnly = MT_RewardPackData::Parse(R"({
      "packGroups": [{"packs": [{"type": 0}]}, {"packs": [{"type": 2}]}, {"packs": []}],
      "first_open_order": [1, 2, 3]
    })");
    const MT_RewardRemain nothing = itemsOnly.Remaining(AllIds(itemsOnly.SkinData().TotalSkin()),
                                                        AllIds(itemsOnly.ThemeData().TotalTheme()));
    const MT_RewardList list = itemsOnly.GetListReward(0, nothing);
    ASSERT_EQ(list.packs.size(), 3u);
    for (const MT_RewardPack& pack : list.packs)
        EXPECT_EQ(pack, (MT_RewardPack{MT_RewardType::Coin, "", MT_RewardPackData::FALLBACK_COIN_AMOUNT}));
}

TEST_F(RewardPackDataTest, ABumpPastTheLastGroupIsClampedIntoTheGroups) {
    // Three groups and six chests: the bump value (5) is no group.
    const MT_RewardPackData data = MT_RewardPackData::Parse(R"({
      "packGroups": [{"packs": [{"type": 0}]}, {"packs": [{"type": 2}]}, {"packs": [{"type": 1, "amount": 10}]}],
      "first_open_order": [3, 1, 2, 3, 3, 3]
    })");
    EXPECT_FALSE(data.Problems().empty());
    const MT_RewardRemain nothing =
        data.Remaining(AllIds(data.SkinData().TotalSkin()), AllIds(data.ThemeData().TotalTheme()));
    std::vector<int> order = data.FirstOpenOrder();
    EXPECT_EQ(data.ConstraintOpenOrder(order, nothing), 1);
    EXPECT_EQ(order, (std::vector<int>{3, 3, 3, 3, 3, 3}));
    const MT_RewardList list = data.GetListReward(0, nothing);
    EXPECT_EQ(list.packs, std::vector<MT_RewardPack>(6, {MT_RewardType::Coin, "", 10}));
}

TEST(RewardPackDataLoadTest, TheShippedDataIsSoundAndGivesEveryChestAPack) {
    const MT_RewardPackData data = MT_RewardPackData::Load();
    EXPECT_EQ(data.Problems(), std::vector<std::string>{});
    EXPECT_GE(data.GroupCount(), 2);
    EXPECT_EQ(data.PackGroups()[0].packs.front().type, MT_RewardType::Skin);
    EXPECT_EQ(data.PackGroups()[1].packs.front().type, MT_RewardType::Theme);
    EXPECT_GT(data.SkinData().TotalSkin(), 1);
    EXPECT_GT(data.ThemeData().TotalTheme(), 1);
    EXPECT_EQ(data.GetListReward(0, data.Remaining({}, {})).packs.size(), data.FirstOpenOrder().size());
    // The icons and previews the chest shows exist.
    EXPECT_NE(data.GetIcon({MT_RewardType::Coin, "", 10}), nullptr);
    EXPECT_NE(data.GetIcon({MT_RewardType::Star, "", 1}), nullptr);
    EXPECT_NE(data.GetIcon({MT_RewardType::FreeSkip, "", 1}), nullptr);
    EXPECT_NE(data.GetIcon({MT_RewardType::Star, "", 1}), data.GetIcon({MT_RewardType::FreeSkip, "", 1}));
    for (int theme = 0; theme < data.ThemeData().TotalTheme(); ++theme)
        EXPECT_NE(data.GetPreviewThemeBG({MT_RewardType::Theme, "", theme}), nullptr) << theme;
}

TEST(RewardPackDataLoadTest, ABrokenFileIsMendedWhenItLoads) {
    const MT_RewardPackData builtIn;
    const std::vector<int> builtInFirst = builtIn.FirstOpenOrder();
    // A file of three groups (skins, themes, 5 coins) with the given keys.
    const auto WithThreeGroups = [](const std::string& keys) {
        return R"({"packGroups": [{"packs": [{"type": 0}]}, {"packs": [{"type": 2}]},
                  {"packs": [{"type": 1, "amount": 5}]}], )" +
               keys + "}";
    };
    struct Case {
        std::string Text;
        int Groups;
        std::vector<int> First;
        std::vector<int> Second;
        std::size_t RateTables;
    };
    const std::size_t builtInTables = builtIn.RateGroups().size();
    const Case cases[] = {
        // Unusable: the built-in tables whole.
        {"not json", 5, builtInFirst, builtIn.SecondOpenOrder(), builtInTables},
        {"[1, 2]", 5, builtInFirst, builtIn.SecondOpenOrder(), builtInTables},
        {R"({"packGroups": []})", 5, builtInFirst, builtIn.SecondOpenOrder(), builtInTables},
        {R"({"packGroups": 7})", 5, builtInFirst, builtIn.SecondOpenOrder(), builtInTables},
        // An order of fewer than two chests: the built-in one, clamped into the file's groups.
        {WithThreeGroups(R"("first_open_order": [1], "second_open_order": [2, 3])"),
         3,
         {3, 1, 3, 3, 3, 3},
         {2, 3},
         builtInTables},
        {WithThreeGroups(R"("first_open_order": [1, 2], "second_open_order": [])"),
         3,
         {1, 2},
         {3, 2, 3, 3, 3, 3},
         builtInTables},
        // Group numbers outside the groups are clamped into them.
        {WithThreeGroups(R"("first_open_order": [0, 7, -2], "second_open_order": [3, 4])"),
         3,
         {1, 3, 1},
         {3, 3},
         builtInTables},
        // Fewer than two rate tables: the built-in ones.
        {WithThreeGroups(R"("first_open_order": [1, 2], "second_open_order": [2, 3],
           "rateGroups": [{"rates": [{"index": 3, "rate": 100}]}])"),
         3,
         {1, 2},
         {2, 3},
         builtInTables},
    };
    for (const Case& c : cases) {
        const MT_RewardPackData data = MT_RewardPackData::Parse(c.Text);
        EXPECT_FALSE(data.Problems().empty()) << c.Text;
        EXPECT_EQ(data.GroupCount(), c.Groups) << c.Text;
        EXPECT_EQ(data.FirstOpenOrder(), c.First) << c.Text;
        EXPECT_EQ(data.SecondOpenOrder(), c.Second) << c.Text;
        ASSERT_EQ(data.RateGroups().size(), c.RateTables) << c.Text;
        for (const MT_RewardRateGroup& table : data.RateGroups())
            for (const MT_RewardRate& rate : table.rates)
                EXPECT_TRUE(rate.index >= 1 && rate.index <= c.Groups) << c.Text;
    }

    // Rates: a number outside the groups is clamped, a negative weight is none.
    const MT_RewardPackData rates = MT_RewardPackData::Parse(WithThreeGroups(R"(
      "first_open_order": [1, 2], "second_open_order": [2, 3],
      "rateGroups": [{"rates": [{"index": 9, "rate": 50}, {"index": 2, "rate": -20}]},
                     {"rates": [{"index": 0, "rate": 100}]}])"));
    EXPECT_EQ(rates.Problems().size(), 3u);
    EXPECT_EQ(rates.RateGroups()[0].rates[0].index, 3);
    EXPECT_EQ(rates.RateGroups()[0].rates[1].rate, 0);
    EXPECT_EQ(rates.RateGroups()[1].rates[0].index, 1);

    // A pack of no known type is left out; its group keeps its place.
    const MT_RewardPackData packs = MT_RewardPackData::Parse(R"({"packGroups": [
      {"packs": [{"type": 9}, {"type": 0}]}, {"packs": [{"type": -1}]}, {"packs": [{"type": 1, "amount": 5}]}]})");
    ASSERT_EQ(packs.GroupCount(), 3);
    EXPECT_EQ(packs.PackGroups()[0].packs, (std::vector<MT_RewardPack>{{MT_RewardType::Skin, "", 0}}));
    EXPECT_TRUE(packs.PackGroups()[1].packs.empty());

    const MT_RewardPackData missing = MT_RewardPackData::Load("Data/NoSuchRewardData");
    EXPECT_FALSE(missing.Problems().empty());
    EXPECT_EQ(missing.FirstOpenOrder(), builtInFirst);
    // The catalogues still come from their files.
    EXPECT_EQ(missing.SkinData().TotalSkin(), MT_SkinData::Load().TotalSkin());
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
