/*
 * Checks that a vector used as a stack keeps its top at index 0, and that popping gives an
 * optional which is empty when there is nothing to take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ListExtension.h"

using namespace Quillfen;

TEST(ListExtensionTest, TheLastPushedItemPopsFirst) {
    std::vector<std::string> stack;
    ListExtension::Push(stack, std::string("a"));
    ListExtension::Push(stack, std::string("b"));
    EXPECT_EQ(stack, (std::vector<std::string>{"b", "a"})) << "index 0 is the top";
    EXPECT_EQ(ListExtension::Pop(stack), "b");
    EXPECT_EQ(ListExtension::Pop(stack), "a");
    EXPECT_EQ(ListExtension::Pop(stack), std::nullopt) << "an empty stack pops nothing";
}

TEST(ListExtensionTest, PopAtAnIndexTakesThatItemOnly) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(ListExtension::Pop(list, 1), 2);
    EXPECT_EQ(list, (std::vector<int>{1, 3}));
    // The list is [1, 3] by now, so index 2 is one past the end: nothing is returned and nothing
    // removed.
    EXPECT_EQ(ListExtension::Pop(list, 2), std::nullopt);
    EXPECT_EQ(list, (std::vector<int>{1, 3}));
}
