/*
 * Exercises a list that gives cells only to the rows in view plus one on each side, and reuses
 * cells that leave. Rows supplies counts, sizes and cells and counts how many it had to make.
 * Tests change that data, call ReloadData, scroll by index or by injected drags, then let LiveRows
 * check every live cell against the list's own offsets and sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ListViewDataSource.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace UiTesting;

namespace {

// Rows of 100 units, or of the sizes given; cells of one kind, counted as they are made.
class Rows final : public ListViewDataSource {
  public:
    int Count = 100;
    // May be shorter than Count; rows past its end are 100 units.
    std::vector<float> Sizes;
    int Made = 0;

    int GetCellCount(ListView&) override { return Count; }
    float GetCellSize(ListView&, int index) override {
        return index < static_cast<int>(Sizes.size()) ? Sizes[index] : 100;
    }
    // A waiting cell is tried first, so Made grows only when none is free. The identifier set on a
    // new cell must match the one asked for here, or it could not be found again.
    ListCell* GetCell(ListView& list, int) override {
        if (ListCell* reused = list.DequeueCell("row"))
            return reused;
        ++Made;
        auto* cell = Node::Create("Row")->AddComponent<ListCell>();
        cell->SetIdentifier("row");
        return cell;
    }
};

// A list 1000 units tall: ten rows of 100 in view.
class ListViewTest : public UiTest {
  protected:
    // The scroll view and its content are ready before the list is added to the same node. Inertia
    // is off so that a released drag stops exactly where the pointer left it. ReloadData is left
    // to each test.
    void SetUp() override {
        UiTest::SetUp();
        Image* view = MakeRectWith<Image>(MakeCanvas()->GetNode(), "List", {600, 1000});
        view->GetNode()->AddComponent<RectMask>();
        Node* content = MakeRect(view->GetNode(), "Content", {0, 0})->GetNode();
        auto* scroll = view->GetNode()->AddComponent<ScrollView>();
        scroll->SetContent(content);
        scroll->SetInertia(false);
        List = view->GetNode()->AddComponent<ListView>();
        List->SetDataSource(&Data);
    }

    // The rows that have live cells, in order; every live cell sits at its row's place.
    std::vector<int> LiveRows() const {
        // Uses EXPECT checks because ASSERT can't be used in a function that returns a value.
        std::vector<int> rows;
        const Node* content = List->GetScrollView()->Content()->GetNode();
        for (std::size_t i = 0; i < content->ChildCount(); ++i) {
            const Node* node = content->Child(i);
            const ListCell* cell = node->GetComponent<ListCell>();
            if (!node->ActiveSelf()) {
                EXPECT_EQ(cell->DataIndex(), -1) << "a cell waiting for reuse shows no row";
                continue;
            }
            const int row = cell->DataIndex();
            const RectTransform* rect = node->GetComponent<RectTransform>();
            // Offsets grow down the list while anchored y grows upwards, hence the minus sign.
            EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -List->CellOffset(row)) << "row " << row;
            EXPECT_FLOAT_EQ(rect->Rect().H, List->CellSize(row)) << "row " << row;
            EXPECT_EQ(List->CellAt(row), cell);
            rows.push_back(row);
        }
        // Reused cells keep no row order among the children.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Both ends are included.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> rows;
        for (int i = first; i <= last; ++i)
            rows.push_back(i);
        return rows;
    }

    // The list is given the address of this member, so edits to it take effect at the next
    // ReloadData.
    Rows Data;
    ListView* List = nullptr;
};

// At the top there is no row above, so 10 + 1 cells do. At 5000 rows 50-59 are in view, with 49
// and 60 beside them, which takes 12.
TEST_F(ListViewTest, OnlyTheRowsInViewAndOneOnEachSideHaveCells) {
    List->ReloadData();
    EXPECT_EQ(LiveRows(), Range(0, 10)) << "rows 0-9 in view and row 10 below";
    EXPECT_EQ(Data.Made, 11);
    EXPECT_FLOAT_EQ(List->ContentHeight(), 10000);

    List->ScrollToIndex(50);
    EXPECT_FLOAT_EQ(List->ScrollPosition(), 5000);
    EXPECT_EQ(LiveRows(), Range(49, 60));
    EXPECT_EQ(Data.Made, 12) << "the cells that left are reused; one more is needed for the wider range";
    EXPECT_EQ(List->LiveCellCount(), 12);
}

// Position 7200 puts rows 72-81 in view. A view that cuts through rows can touch 11, and one more
// on each side makes the limit of 13. The content scrolls by at most 10000 - 1000 = 9000, so the
// normalized position is 7200 / 9000 = 0.8.
TEST_F(ListViewTest, DraggingThroughTheListReusesTheSameFewCells) {
    List->ReloadData();
    Step();
    std::vector<float> heard;
    List->OnScrolled().Connect([&heard](float position, float) { heard.push_back(position); });
    // Twelve drags of 600 units, up the screen: 7200 units down the list.
    for (int drag = 0; drag < 12; ++drag) {
        Input::InjectPointerDown(0, {540, 1300});
        Step();
        for (int i = 1; i <= 6; ++i) {
            Input::InjectPointerMove(0, {540, 1300.0f - 100 * i});
            Step();
        }
        Input::InjectPointerUp(0, {540, 700});
        Step();
    }
    EXPECT_NEAR(List->ScrollPosition(), 7200, 0.5f);
    EXPECT_EQ(LiveRows(), Range(71, 82));
    EXPECT_LE(Data.Made, 13);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back(), 7200, 0.5f);
    EXPECT_NEAR(List->NormalizedScrollPosition(), 0.8f, 1e-3f);
}

// Each offset is the previous offset plus its size and the spacing: 20 + 300 + 10 = 330, then 330
// + 500 + 10 = 840. Padding is added before the first row and after the last, with no spacing at
// either end.
TEST_F(ListViewTest, RowsOfDifferentSizesWithSpacingAndPadding) {
    List->SetSpacing(10);
    List->SetPadding(20, 30);
    Data.Count = 6;
    Data.Sizes = {300, 500, 100, 400, 200, 250};
    List->ReloadData();
    const float offsets[] = {20, 330, 840, 950, 1360, 1570};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(List->CellOffset(i), offsets[i]) << "row " << i;
        EXPECT_FLOAT_EQ(List->CellSize(i), Data.Sizes[i]) << "row " << i;
    }
    EXPECT_FLOAT_EQ(List->ContentHeight(), 1570 + 250 + 30);
    EXPECT_EQ(LiveRows(), Range(0, 4)) << "rows 0-3 reach into the view; row 4 is the one below";

    // The last row's top cannot reach the view's top: the list stops at its end.
    List->ScrollToIndex(5);
    EXPECT_FLOAT_EQ(List->ScrollPosition(), 1850 - 1000);
    // The view now covers 850-1850. Row 2 spans 840-940 and still reaches in, so row 1 is the
    // extra one above.
    EXPECT_EQ(LiveRows(), Range(1, 5));
}

// Fifteen rows are 1500 units, so the furthest position is 1500 - 1000 = 500. Rows 5-14 are in
// view there, plus row 4. With no rows at all, scrolling and lookup must still work.
TEST_F(ListViewTest, ReloadingWithFewerRowsKeepsWhatItCanAndRecyclesTheRest) {
    List->ReloadData();
    List->ScrollToIndex(80);
    Data.Count = 15;
    List->ReloadData();
    EXPECT_FLOAT_EQ(List->ScrollPosition(), 500) << "clamped to the new end";
    EXPECT_EQ(LiveRows(), Range(4, 14));
    Data.Count = 0;
    List->ReloadData();
    EXPECT_TRUE(LiveRows().empty());
    EXPECT_FLOAT_EQ(List->ScrollPosition(), 0);
    List->ScrollToTop();
    EXPECT_EQ(List->CellAt(0), nullptr);
}

// Row 3 stays in range after the small scroll, so its cell would normally be kept; the list has to
// notice that it is gone and ask for another.
TEST_F(ListViewTest, ACellDestroyedByItsOwnerIsForgottenAndReplaced) {
    List->ReloadData();
    Node::DestroyImmediate(List->CellAt(3)->GetNode());
    List->ScrollToIndex(1);
    EXPECT_EQ(LiveRows(), Range(0, 11));
    EXPECT_NE(List->CellAt(3), nullptr);
}

} // namespace
