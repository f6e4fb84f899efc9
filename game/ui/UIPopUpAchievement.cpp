/*
 * Feeds a recycling list with headings and goals and plays the payout of a claim. BuildRows copies
 * the goals from the manager, sorts them into m_rows and reloads the list, which then asks
 * GetCellCount, GetCellSize and GetCell for its contents. A claim goes from a row's button through
 * OnClaim to the manager, then RefreshRows updates the visible rows in place and FlyCoin leads to
 * CountCoins. Rows hold goal ids, not pointers, because each refresh replaces m_goals.
 */
#include "game/ui/UIPopUpAchievement.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/io/Prefab.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/ui/ICurrencyAnimate.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIAchievementItem.h"
#include "game/ui/UIMoveCurve.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {
namespace {

// Where a goal stands in its heading: ready to claim first, claimed last.
int Standing(const AchievementDataModel& goal) {
    // An unlocked, unclaimed goal gives 0, one still under way gives 1, and a claimed one gives 2;
    // lower values are listed first.
    if (goal.IsUnlocked && !goal.IsClaimed)
        return 0;
    return goal.IsClaimed ? 2 : 1;
}

// A new row takes the content's width before it is set up; the list view places it after.
void FitWidth(Engine::Node& row) {
    auto& rect = Engine::RectTransform::Require(row);
    // Anchors at 0 and 1 tie both sides to the parent, so a size delta of 0 in x means exactly the
    // parent's width. The vertical anchors and height are kept.
    rect.SetAnchors({0, rect.AnchorMin().y}, {1, rect.AnchorMax().y});
    rect.SetSizeDelta({0, rect.SizeDelta().y});
}

} // namespace

void UIPopUpAchievement::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    MT_UIPopUp::OnPrefabLoaded(context);
    // The board cannot show anything without its list, so an empty reference is reported here in
    // its own right.
    if (!m_scroller)
        context.Fail("field 'm_scroller' must name the node with the ListView");
    CheckReferencedComponent<Engine::ListView>(m_scroller, "m_scroller", "ListView", context);
    CheckReferencedComponent<UIMoveCurve>(m_uiMove, "m_uiMove", "UIMoveCurve", context);
    // The currency animation may be left out, but a node that is named must carry one.
    if (Engine::Node* animate = m_currencyAnimate.Get();
        animate && !animate->GetComponent<ICurrencyAnimate>())
        context.Fail("field 'm_currencyAnimate': the node has no currency animation");
    m_cellView = context.Load<Engine::Prefab>(m_cellViewPath, "m_cellView");
    if (!m_cellView)
        context.Fail("field 'm_cellView' must name the goal row prefab");
    // The heading prefab is not required here: without it GetCell returns null for heading rows.
    m_headerView = context.Load<Engine::Prefab>(m_headerViewPath, "m_headerView");
}

UIPopUpAchievement* UIPopUpAchievement::Open() {
    UIPopUpManager* manager = UIPopUpManager::Instance();
    if (!manager)
        return nullptr;
    // A full-screen board with its own backdrop and currency bar: no dim layer, no entry
    // animation, among the boards.
    return manager->CreatePopUp<UIPopUpAchievement>(
        PATH, PopUpAppearType::None, UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true, false, true);
}

Engine::ListView* UIPopUpAchievement::Scroller() const {
    return ReferencedComponent<Engine::ListView>(m_scroller);
}

void UIPopUpAchievement::Start() {
    m_started = true;
    // The data source has to be set before BuildRows, whose reload draws its rows from this
    // object.
    if (Engine::ListView* list = Scroller())
        list->SetDataSource(this);
    BuildRows();
}

void UIPopUpAchievement::UpdateView() {
    // Registered on each opening and removed in ClosePopUp with the same binding; the two must
    // stay matched.
    GameManager::Instance()->AddButtonBackAction(
        EventCallback::Bind<&UIPopUpAchievement::OnButtonBack>(this));
    if (Engine::Node* coin = m_flyCoin.Get())
        coin->SetActive(false);
    // The first opening builds the rows once every part of the board is awake (Start).
    if (m_started)
        BuildRows();
}

void UIPopUpAchievement::OnButtonBack() {
    // No button sound for the back key; the second argument passes on how the board was closed.
    ClosePopUp(false, true);
}

void UIPopUpAchievement::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    GameManager::Instance()->RemoveButtonBackAction(
        EventCallback::Bind<&UIPopUpAchievement::OnButtonBack>(this));
    MT_UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
}

// Looks the goal up by id in m_goals and gives null when it is not there. The pointer refers into
// that vector, so it must not be kept across BuildRows or RefreshRows, which assign it anew.
const AchievementDataModel* UIPopUpAchievement::Goal(const std::string& id) const {
    auto found = std::ranges::find(m_goals, id, &AchievementDataModel::ID);
    return found == m_goals.end() ? nullptr : &*found;
}

void UIPopUpAchievement::BuildRows() {
    m_rows.clear();
    m_goals.clear();
    if (AchievementManager* manager = AchievementManager::Instance())
        m_goals = manager->GetAchievementData();
    // The order of this list is the order of the sections. A goal whose tag is not in it gets no
    // row.
    for (AchievementTag tag : {AchievementTag::Daily, AchievementTag::Once}) {
        std::vector<const AchievementDataModel*> goals;
        for (const AchievementDataModel& goal : m_goals)
            if (goal.Tag == tag)
                goals.push_back(&goal);
        // A section without goals gets no heading either.
        if (goals.empty())
            continue;
        // Stable, so goals of equal standing keep the manager's order: A claimed, B under way, C
        // ready, D under way becomes C, B, D, A.
        std::ranges::stable_sort(goals, {}, [](const AchievementDataModel* goal) { return Standing(*goal); });
        m_rows.push_back({true, tag, {}});
        for (const AchievementDataModel* goal : goals)
            m_rows.push_back({false, tag, goal->ID});
    }
    if (Engine::ListView* list = Scroller()) {
        list->ReloadData();
        list->ScrollToTop();
        // The very top, above the list's top padding.
        if (Engine::ScrollView* scroll = list->GetScrollView())
            scroll->SetVerticalNormalizedPosition(1);
    }
}

void UIPopUpAchievement::RefreshRows() {
    if (AchievementManager* manager = AchievementManager::Instance())
        m_goals = manager->GetAchievementData();
    // The rows keep their order and their cells: each live goal row shows its goal again.
    Engine::ListView* list = Scroller();
    if (!list)
        return;
    // The cast gives null where there is no goal cell, which skips headings and rows without a
    // cell. Those rows are set up from the new m_goals when GetCell is next asked for them. A goal
    // that has gone from the data leaves its row as it was.
    for (int index = 0; index < static_cast<int>(m_rows.size()); ++index)
        if (auto* item = dynamic_cast<UIAchievementItem*>(list->CellAt(index)))
            if (const AchievementDataModel* goal = Goal(m_rows[index].ID))
                SetUpItem(*item, *goal);
}

void UIPopUpAchievement::SetUpItem(UIAchievementItem& item, const AchievementDataModel& goal) {
    // Progress of 0 and an empty text stand when there is no manager to ask.
    UIAchievementItem::View view{&goal, 0, {}};
    if (const AchievementManager* manager = AchievementManager::Instance()) {
        view.Progress = manager->GetAchievementProgress(goal.ID);
        view.ProgressText = manager->GetAchievementProgressString(goal.ID).value_or("");
    }
    item.SetUp(view);
}

int UIPopUpAchievement::GetCellCount(Engine::ListView&) {
    return static_cast<int>(m_rows.size());
}

float UIPopUpAchievement::GetCellSize(Engine::ListView&, int dataIndex) {
    // An index out of range is not a heading, so it gets the goal row's height.
    const bool header =
        dataIndex >= 0 && dataIndex < static_cast<int>(m_rows.size()) && m_rows[dataIndex].IsHeader;
    return header ? HEADER_SIZE : CELL_SIZE;
}

Engine::ListCell* UIPopUpAchievement::GetCell(Engine::ListView& list, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(m_rows.size()))
        return nullptr;
    const Row& row = m_rows[dataIndex];
    if (row.IsHeader) {
        if (!m_headerView)
            return nullptr;
        Engine::ListCell* cell = list.DequeueCell(*m_headerView);
        if (!cell)
            return nullptr;
        FitWidth(*cell->GetNode());
        const bool daily = row.Tag == AchievementTag::Daily;
        cell->GetNode()->SetName(daily ? HEADER_DAILY_NAME : HEADER_ONCE_NAME);
        if (Engine::Node* label = cell->GetNode()->Find("Label"))
            if (auto* text = label->GetComponent<Engine::Text>())
                text->SetText(daily ? ScriptLocalization::GetOr("GOALS_TODAY", m_txtHeaderDaily)
                                    : ScriptLocalization::GetOr("GOALS_MILESTONES", m_txtHeaderOnce));
        return cell;
    }
    const AchievementDataModel* goal = Goal(row.ID);
    if (!m_cellView || !goal)
        return nullptr;
    Engine::ListCell* cell = list.DequeueCell(*m_cellView);
    auto* item = dynamic_cast<UIAchievementItem*>(cell);
    // A cell without a UIAchievementItem is handed back as it is, with no goal in it.
    if (!item)
        return cell;
    FitWidth(*item->GetNode());
    item->GetNode()->SetName(goal->ID);
    SetUpItem(*item, *goal);
    // Cells are reused for other goals, so the handler is replaced each time the cell is filled.
    // The reward icon is asked for at the claim, and the coin starts from there.
    item->OnClaim = [this, item](const std::string& id) { OnClaim(id, item->RewardIcon()); };
    return item;
}

void UIPopUpAchievement::OnClaim(const std::string& achievementID, Engine::Node* from) {
    AchievementManager* manager = AchievementManager::Instance();
    Achievement* goal = manager ? manager->GetAchievement(achievementID) : nullptr;
    // The manager refuses these too; checking here keeps a stale row from even clicking.
    if (!goal || !goal->IsUnlocked() || goal->Data().IsClaimed)
        return;
    ProfileManager* profile = ProfileManager::Instance();
    // The payout is measured as the change in balance: 120 before and 150 after makes 30 earned.
    // If the claim pays nothing the difference is 0 and no coin flies.
    const int before = profile->Coin();
    manager->ClaimAchievement(goal->Data());
    const int earned = profile->Coin() - before;
    SoundManager::Instance()->PlaySound(SoundManager::MT_COLLECT_COINS);
    RefreshRows();
    if (earned > 0)
        FlyCoin(from, earned);
}

void UIPopUpAchievement::FlyCoin(Engine::Node* from, int coins) {
    auto* curve = ReferencedComponent<UIMoveCurve>(m_uiMove);
    Engine::Node* coin = m_flyCoin.Get();
    Engine::Node* target = m_flyTarget.Get();
    // If any part of the flight is missing the coins are counted at once, so the currency bar does
    // not wait for a landing that cannot come.
    if (!curve || !coin || !target || !from) {
        CountCoins(coins);
        return;
    }
    // One coin flies at a time: a claim made while it is in the air lands the last one first,
    // so that claim's count starts too.
    Engine::TweenManager::Kill(coin, true);
    // The position must be set before Move, which takes the coin's current place as the start of
    // the curve.
    coin->SetWorldPosition(from->WorldPosition());
    coin->SetLocalScale(Engine::Vec3::One());
    coin->SetActive(true);
    // The callback runs later, when the coin or the board may be gone, so it holds node references
    // and looks the board up again on landing.
    Engine::NodeRef flying(coin);
    Engine::NodeRef self(GetNode());
    curve->Move(
        coin, target, 0,
        [flying, self, coins] {
            if (Engine::Node* landed = flying.Get())
                landed->SetActive(false);
            if (auto* board = self ? self->GetComponent<UIPopUpAchievement>() : nullptr)
                board->CountCoins(coins);
        },
        1);
}

void UIPopUpAchievement::CountCoins(int coins) {
    if (Engine::Node* target = m_flyTarget.Get()) {
        // Finishes a punch still running, so that claims in quick succession do not start a new
        // one from a half-scaled icon.
        Engine::TweenManager::Kill(target, true);
        Engine::Tween::PunchScale(target, Engine::Vec3::One() * LAND_PUNCH, LAND_PUNCH_SECONDS);
    }
    Engine::Node* node = m_currencyAnimate.Get();
    // The count is skipped while the bar's node is inactive; it is display only, as the balance
    // was already changed by the claim.
    if (auto* animate = node && node->ActiveInHierarchy() ? node->GetComponent<ICurrencyAnimate>() : nullptr)
        animate->Execute(CurrencyType::Coin, coins);
}

} // namespace Quillfen::Purrvale::UI
