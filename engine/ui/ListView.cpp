/*
 * Turns the row count and heights from a data source into a table of row tops, and keeps cells for
 * the rows around the scroll position. ReloadData builds the table and sizes the content; scroll
 * events and ScrollToIndex then only look rows up in it through RefreshCells. Recycle hides a cell
 * and pools it, DequeueCell hands it out again while the data source answers GetCell, and Place
 * gives it its new row. Live rows are not asked for again on a scroll, so changed data needs
 * another ReloadData.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Prefab.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/ListViewDataSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace Engine {
namespace {

// Rows hang from the top of the content, as wide as it.
void HangFromTop(RectTransform& rect, float height, float top) {
    // With the pivot on the top edge, an anchored y of -top puts the rectangle's top that far
    // below its parent's; a width delta of 0 keeps the full width.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, height});
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, -top});
}

} // namespace

void ListView::Awake() {
    m_scroll = GetNode()->GetComponent<ScrollView>();
    if (!m_scroll)
        Log::Warn("list view '" + GetNode()->Path() + "' has no ScrollView on its node: it shows nothing");
    m_offsets.reserve(64);
    m_live.reserve(16);
    m_recycled.reserve(16);
}

void ListView::OnEnable() {
    if (m_scroll)
        m_scrollToken = m_scroll->OnValueChanged().Connect([this](Vec2) { OnScrollChanged(); });
}

void ListView::OnDisable() {
    if (m_scroll)
        m_scroll->OnValueChanged().Disconnect(m_scrollToken);
}

RectTransform* ListView::Content() const {
    return m_scroll ? m_scroll->Content() : nullptr;
}

float ListView::ViewHeight() const {
    const RectTransform* viewport = m_scroll ? m_scroll->Viewport() : nullptr;
    return viewport ? viewport->Rect().H : 0;
}

float ListView::ContentHeight() const {
    if (m_count == 0)
        return m_paddingTop + m_paddingBottom;
    // The last offset counts a spacing after the last row, taken off here: paddings of 10, three
    // rows of 100 and spacing 5 give offsets 10, 115, 220, 325 and a height of 330.
    return m_offsets.back() - m_spacing + m_paddingBottom;
}

float ListView::MaxScroll() const {
    return std::max(0.0f, ContentHeight() - ViewHeight());
}

float ListView::CellOffset(int dataIndex) const {
    return dataIndex >= 0 && dataIndex < m_count ? m_offsets[dataIndex] : 0;
}

float ListView::CellSize(int dataIndex) const {
    return dataIndex >= 0 && dataIndex < m_count ? m_offsets[dataIndex + 1] - m_offsets[dataIndex] - m_spacing
                                                 : 0;
}

float ListView::ScrollPosition() const {
    const RectTransform* content = Content();
    return content ? content->AnchoredPosition().y : 0;
}

float ListView::NormalizedScrollPosition() const {
    const float max = MaxScroll();
    // Content that fits the view gives 0 and is never divided by; overscroll is held to 0 or 1.
    return max > 0 ? std::clamp(ScrollPosition() / max, 0.0f, 1.0f) : 0;
}

void ListView::SetScrollPosition(float position) {
    if (RectTransform* content = Content())
        content->SetAnchoredPosition({content->AnchoredPosition().x, position});
}

void ListView::ReloadData() {
    for (const Slot& slot : m_live)
        if (ListCell* cell = slot.Alive())
            Recycle(cell);
    m_live.clear();
    m_count = m_source ? std::max(0, m_source->GetCellCount(*this)) : 0;
    m_offsets.clear();
    m_offsets.push_back(m_paddingTop);
    // Heights below 0 count as 0, so with a spacing of 0 or more the offsets never fall, as the
    // binary searches in RefreshCells need.
    for (int i = 0; i < m_count; ++i)
        m_offsets.push_back(m_offsets.back() + std::max(0.0f, m_source->GetCellSize(*this, i)) + m_spacing);
    // The negated scroll position keeps the content where it was while its height changes; the
    // clamp below pulls it back if it is now too short.
    if (RectTransform* content = Content())
        HangFromTop(*content, ContentHeight(), -ScrollPosition());
    SetScrollPosition(std::clamp(ScrollPosition(), 0.0f, MaxScroll()));
    RefreshCells();
}

void ListView::ScrollToIndex(int dataIndex) {
    if (m_scroll)
        m_scroll->StopMovement();
    const float top = CellOffset(std::clamp(dataIndex, 0, std::max(0, m_count - 1)));
    SetScrollPosition(std::clamp(top, 0.0f, MaxScroll()));
    RefreshCells();
}

ListCell* ListView::CellAt(int dataIndex) const {
    for (const Slot& slot : m_live)
        if (ListCell* cell = slot.Alive(); cell && cell->m_dataIndex == dataIndex)
            return cell;
    return nullptr;
}

ListCell* ListView::DequeueCell(std::string_view identifier) {
    for (std::size_t i = 0; i < m_recycled.size(); ++i) {
        ListCell* cell = m_recycled[i].Alive();
        if (!cell || cell->Identifier() != identifier)
            continue;
        m_recycled.erase(m_recycled.begin() + static_cast<std::ptrdiff_t>(i));
        cell->GetNode()->SetActive(true);
        return cell;
    }
    return nullptr;
}

ListCell* ListView::DequeueCell(const Prefab& prefab) {
    if (ListCell* reused = DequeueCell(prefab.Path()))
        return reused;
    const RectTransform* content = Content();
    Node* node = Prefab::Instantiate(prefab, content ? content->GetNode() : GetNode());
    if (!node)
        return nullptr;
    ListCell* cell = node->GetComponent<ListCell>();
    if (!cell) {
        Log::Error("list cell prefab '" + prefab.Path() + "' has no ListCell on its root");
        Node::Destroy(node);
        return nullptr;
    }
    // An unnamed cell takes the path that the search above looks for, so it can be found once
    // recycled.
    if (cell->Identifier().empty())
        cell->SetIdentifier(prefab.Path());
    return cell;
}

void ListView::Recycle(ListCell* cell) {
    cell->m_dataIndex = -1;
    cell->GetNode()->SetActive(false);
    m_recycled.push_back({cell->GetNode(), cell});
}

void ListView::Place(ListCell& cell, int dataIndex) {
    cell.m_dataIndex = dataIndex;
    Node* node = cell.GetNode();
    if (RectTransform* content = Content(); content && node->Parent() != content->GetNode())
        node->SetParent(content->GetNode());
    HangFromTop(RectTransform::Require(*node), CellSize(dataIndex), CellOffset(dataIndex));
    node->SetActive(true);
}

void ListView::RefreshCells() {
    // Destroyed cells are forgotten; the others stay if their row is still in range.
    std::erase_if(m_recycled, [](const Slot& slot) { return !slot.Alive(); });
    // This range is empty: without a source or rows, every live cell is recycled and none is asked
    // for.
    int first = 0, last = -1;
    if (m_source && m_count > 0) {
        const float top = ScrollPosition(), bottom = top + ViewHeight();
        const auto rowEnds = m_offsets.begin() + 1;
        // Finds the first row that ends below the view's top and the last that starts above its
        // bottom. Ten rows of 100, a view of 250 and a scroll of 150 give rows 1 to 3, widened
        // below to 0 to 4.
        first = static_cast<int>(std::upper_bound(rowEnds, rowEnds + m_count, top) - rowEnds);
        last = static_cast<int>(std::lower_bound(m_offsets.begin(), m_offsets.begin() + m_count, bottom) -
                                m_offsets.begin()) -
               1;
        // Scrolled past an end, the searches can give m_count or -1; the clamps keep the range on
        // real rows and never empty.
        first = std::max(0, std::min(first, m_count - 1) - 1);
        last = std::min(m_count - 1, std::max(last, first) + 1);
    }
    // Leaving cells are recycled before entering rows are filled, so the same pass can reuse them.
    for (std::size_t i = 0; i < m_live.size();) {
        ListCell* cell = m_live[i].Alive();
        if (cell && cell->m_dataIndex >= first && cell->m_dataIndex <= last) {
            ++i;
            continue;
        }
        if (cell)
            Recycle(cell);
        // The last slot fills the gap and i stays put, so the moved slot is checked next.
        m_live[i] = m_live.back();
        m_live.pop_back();
    }
    for (int index = first; index <= last; ++index) {
        if (CellAt(index))
            continue;
        ListCell* cell = m_source->GetCell(*this, index);
        // A cell that is already showing another row cannot show this one too.
        if (!cell || (cell->m_dataIndex >= 0 && CellAt(cell->m_dataIndex) == cell))
            continue;
        Place(*cell, index);
        m_live.push_back({cell->GetNode(), cell});
    }
}

void ListView::OnScrollChanged() {
    RefreshCells();
    m_onScrolled.Emit(ScrollPosition(), NormalizedScrollPosition());
}

} // namespace Engine
