#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"

namespace Engine {

class ListCell;
class ListViewDataSource;
class Prefab;
class RectTransform;
class ScrollView;

// A vertical list of any length that keeps only the rows in view, plus one on each side,
// as live cells: a cell that scrolls out is deactivated and kept for reuse, and the rows
// that scroll in take reused cells from the data source (ListViewDataSource) before new ones
// are made. It sits on a node with a ScrollView, whose content it lays out: rows from the
// top down, each as wide as the content, with the spacing between them and the padding above
// and below.
//
// The scroll position is how far the content has moved up, 0 at the top; the normalised
// scroll position runs from 0 at the top to 1 at the bottom. OnScrolled hears both whenever
// the content moves, after the scroll view has moved it for the frame. The data source is
// not owned and must outlive the list or be replaced. Prefab fields: "spacing", "paddingTop",
// "paddingBottom".
class ListView final : public Behaviour {
  public:
    template <class V> void Reflect(V& v) {
        v("spacing", m_spacing);
        v("paddingTop", m_paddingTop);
        v("paddingBottom", m_paddingBottom);
    }
    const char* TypeName() const override { return "ListView"; }

    // Spacing and padding take effect at the next ReloadData.
    void SetSpacing(float spacing) { m_spacing = spacing; }
    void SetPadding(float top, float bottom) {
        m_paddingTop = top;
        m_paddingBottom = bottom;
    }
    void SetDataSource(ListViewDataSource* source) { m_source = source; }
    ListViewDataSource* DataSource() const { return m_source; }
    ScrollView* GetScrollView() const { return m_scroll; }

    // Reads the row count and sizes again and sets up the rows in view afresh, keeping the
    // scroll position as far as the new content allows.
    void ReloadData();
    void ScrollToTop() { ScrollToIndex(0); }
    // Scrolls so that the row's top is at the top of the view, as far as the content allows.
    void ScrollToIndex(int dataIndex);
    float ScrollPosition() const;
    float NormalizedScrollPosition() const;
    Signal<float, float>& OnScrolled() { return m_onScrolled; }

    // A cell waiting for reuse with that identifier, activated; null when there is none.
    ListCell* DequeueCell(std::string_view identifier);
    // A cell waiting for reuse with the prefab's path as identifier, else a new instance of
    // the prefab; null (and logged) when the prefab has no ListCell on its root.
    ListCell* DequeueCell(const Prefab& prefab);

    // The live cell of a row, or null when the row is not live.
    ListCell* CellAt(int dataIndex) const;
    int LiveCellCount() const { return static_cast<int>(m_live.size()); }
    int CellCount() const { return m_count; }
    // Where a row's top is below the content's top, and its height.
    float CellOffset(int dataIndex) const;
    float CellSize(int dataIndex) const;
    float ContentHeight() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // A cell the list holds, checked before use: game code may destroy cells.
    struct Slot {
        NodeRef Node;
        ListCell* Cell = nullptr;
        ListCell* Alive() const { return Node ? Cell : nullptr; }
    };

    RectTransform* Content() const;
    float ViewHeight() const;
    float MaxScroll() const;
    void SetScrollPosition(float position);
    // Recycles the cells that left the range in view and fills the rows that entered it.
    void RefreshCells();
    void Recycle(ListCell* cell);
    void Place(ListCell& cell, int dataIndex);
    void OnScrollChanged();

    float m_spacing = 0;
    float m_paddingTop = 0;
    float m_paddingBottom = 0;

    ListViewDataSource* m_source = nullptr;
    ScrollView* m_scroll = nullptr;
    Signal<Vec2>::Token m_scrollToken = 0;
    Signal<float, float> m_onScrolled;
    int m_count = 0;
    // The top of every row from the content's top, with the bottom of the last at the end.
    std::vector<float> m_offsets;
    std::vector<Slot> m_live;
    std::vector<Slot> m_recycled;
};

} // namespace Engine
