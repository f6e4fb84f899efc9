#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/ui/ListViewDataSource.h"
#include "game/records/AchievementRecords.h"
#include "game/records/AchievementTag.h"
#include "game/ui/MT_UIPopUp.h"

namespace Engine {
class ListView;
class Prefab;
} // namespace Engine

namespace Quillfen::Purrvale::UI {

class UIAchievementItem;

// The goals board: today's goals, then the one-time goals, each under its heading, as rows of
// a recycling list (UIAchievementItem) that scrolls when they do not fit. Within a heading the
// goals ready to claim come first, then those under way, then those claimed; the order is
// set when the board opens, so a claim never moves a row from under the finger.
//
// Claiming an unlocked goal pays through AchievementManager::ClaimAchievement (the flag and
// the coins saved together, AchievementDisplayStatus posted); a coin then flies from the row
// to the board's own currency bar, which counts up to the new balance. A row whose goal is
// locked or already claimed claims nothing, whatever is tapped.
//
// Opened from the goals buttons (UIButtonAchievement) as a full-screen board:
//
//     UIPopUpAchievement::Open();
//
// Prefab fields: those of MT_UIPopUp, "m_scroller" (the node with the ListView), "m_cellView",
// "m_headerView" (row prefab paths: a goal, with a UIAchievementItem on its root; a heading,
// with a ListCell and a Text on a child "Label"), "m_txtHeaderDaily", "m_txtHeaderOnce" (the
// headings' texts), "m_currencyAnimate" (a node with an ICurrencyAnimate counting the
// board's bar), "m_uiMove" (a UIMoveCurve), "m_flyCoin" (the coin that flies), "m_flyTarget"
// (where it lands: the bar's coin icon).
class UIPopUpAchievement : public MT_UIPopUp, public Engine::ListViewDataSource {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpAchievement";
    static constexpr const char* PATH = "Mewtune/Popup/UI_PopUp_Achievement";
    // Row heights in canvas units.
    static constexpr float CELL_SIZE = 280;
    static constexpr float HEADER_SIZE = 110;
    // A goal's row is named after its goal ("…/Content/first_bite/BtnClaim") so that scripts
    // and tests reach it by path; headings are named after their tag.
    static constexpr const char* HEADER_DAILY_NAME = "HeaderDaily";
    static constexpr const char* HEADER_ONCE_NAME = "HeaderOnce";
    // The landing pop of the bar's coin icon.
    static constexpr float LAND_PUNCH = 0.25f;
    static constexpr float LAND_PUNCH_SECONDS = 0.3f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        MT_UIPopUp::Reflect(v);
        v("m_scroller", m_scroller);
        v("m_cellView", m_cellViewPath);
        v("m_headerView", m_headerViewPath);
        v("m_txtHeaderDaily", m_txtHeaderDaily);
        v("m_txtHeaderOnce", m_txtHeaderOnce);
        v("m_currencyAnimate", m_currencyAnimate);
        v("m_uiMove", m_uiMove);
        v("m_flyCoin", m_flyCoin);
        v("m_flyTarget", m_flyTarget);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Opens the board on the scene's popup layer; null when the scene has none or the board
    // does not load.
    static UIPopUpAchievement* Open();

    // Each opening: the goals as they are now, from the top; the back key closes the board.
    void UpdateView() override;
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;
    void OnButtonBack();

    // Claims the goal when it is unlocked and not yet claimed, and shows the coins arriving;
    // anything else does nothing. `from` is where the coin leaves from (may be null).
    void OnClaim(const std::string& achievementID, Engine::Node* from = nullptr);

    // The ListView's data: the headings and the goals in the board's order.
    int GetCellCount(Engine::ListView& list) override;
    float GetCellSize(Engine::ListView& list, int dataIndex) override;
    Engine::ListCell* GetCell(Engine::ListView& list, int dataIndex) override;

    // The rows in order: a heading's tag, or a goal's id.
    struct Row {
        bool IsHeader = false;
        AchievementTag Tag = AchievementTag::Daily;
        std::string ID;
    };
    const std::vector<Row>& Rows() const { return m_rows; }
    Engine::ListView* Scroller() const;

  protected:
    void Start() override;

  private:
    // Orders the goals afresh and shows them from the top.
    void BuildRows();
    // Shows the goals' current state in the rows they already have.
    void RefreshRows();
    const AchievementDataModel* Goal(const std::string& id) const;
    void SetUpItem(UIAchievementItem& item, const AchievementDataModel& goal);
    void FlyCoin(Engine::Node* from, int coins);
    void CountCoins(int coins);

    Engine::NodeRef m_scroller;
    std::string m_cellViewPath;
    std::string m_headerViewPath;
    std::string m_txtHeaderDaily = "Daily goals";
    std::string m_txtHeaderOnce = "Goals";
    Engine::NodeRef m_currencyAnimate;
    Engine::NodeRef m_uiMove;
    Engine::NodeRef m_flyCoin;
    Engine::NodeRef m_flyTarget;

    std::shared_ptr<const Engine::Prefab> m_cellView;
    std::shared_ptr<const Engine::Prefab> m_headerView;
    std::vector<Row> m_rows;
    // The goals as the manager had them at the last refresh, by the rows' ids.
    std::vector<AchievementDataModel> m_goals;
    bool m_started = false;
};

} // namespace Quillfen::Purrvale::UI
