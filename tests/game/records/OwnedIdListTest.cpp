/*
 * Checks that OwnedIdList turns comma-separated text into ids and back, dropping pieces that are
 * not whole numbers instead of failing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/records/OwnedIdList.h"

using Quillfen::Purrvale::OwnedIdList;

namespace {

TEST(OwnedIdListTest, SplittingKeepsEveryPieceThatIsANumber) {
    struct Case {
        const char* Text;
        std::vector<int> Ids;
    };
    // Order and duplicates survive, and spaces around a number are allowed. "7a" is dropped whole,
    // not read as 7, and 99999999999 is dropped because it overflows a 32-bit int.
    const std::vector<Case> cases = {
        {"", {}},
        {"7", {7}},
        {"1,2,4", {1, 2, 4}},
        {"1,2,2", {1, 2, 2}},
        {"1,,2", {1, 2}},
        {",3,", {3}},
        {"1,x,2", {1, 2}},
        {"7a,8", {8}},
        {" 5 , 6", {5, 6}},
        {"99999999999,1", {1}},
        {"-1,2", {-1, 2}},
        {",", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OwnedIdList::Split(c.Text), c.Ids) << '"' << c.Text << '"';
}

TEST(OwnedIdListTest, JoiningWritesNumbersWithSeparatorsOnlyBetween) {
    EXPECT_EQ(OwnedIdList::Join({}), "");
    EXPECT_EQ(OwnedIdList::Join({1}), "1");
    EXPECT_EQ(OwnedIdList::Join({1, 2, 4}), "1,2,4");
    EXPECT_EQ(OwnedIdList::Join(OwnedIdList::Split("3,,9")), "3,9");
}

} // namespace
