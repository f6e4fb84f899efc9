#pragma once
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/ui/ListCell.h"
#include "game/records/AchievementRecords.h"

namespace Quillfen::Purrvale::UI {

// One goal in the goals popup: its icon, title and description, a bar with its progress and
// "3/5" on it, the coins it pays, and on the right either what it pays (still locked), a
// claim button (unlocked, not yet claimed) or a done mark (claimed). The list reuses a row for
// another goal when it scrolls into view, so SetUp rebuilds everything the row shows.
//
// The claim button reports the row's goal id; the popup decides whether the goal can be
// claimed, so a tap on a stale row claims nothing the manager does not allow.
//
// Prefab fields: "identifier" (of ListCell), "m_imgCard" (Image), "m_sprCard",
// "m_sprCardReady" (sprite paths: an ordinary card, a card ready to claim), "m_imgIcon"
// (Image), "m_txtTitle", "m_txtDescription", "m_txtProgress" (Text), "m_rectProgressFill" (the
// bar's fill, sized to the progress inside "m_rectProgressBar"), "m_objReward" (what a locked
// goal pays), "m_txtReward" (Text), "m_btnClaim" (Button), "m_txtClaimReward" (Text on the
// button, optional), "m_objClaimed" (the done mark), "m_rewardIcon" (where a claim's coin
// flies from).
class UIAchievementItem : public Engine::ListCell {
  public:
    static constexpr const char* CLASS_NAME = "UIAchievementItem";
    // Goal icons are named in the data file without their folder.
    static constexpr const char* ICON_FOLDER = "UI/Icons/";
    static constexpr const char* DEFAULT_ICON = "UI/Icons/icon_trophy";
    // The name of a row's node while it waits for reuse, so a path finds only live rows.
    static constexpr const char* IDLE_NAME = "IdleGoal";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        ListCell::Reflect(v);
        v("m_imgCard", m_imgCard);
        v("m_sprCard", m_sprCard);
        v("m_sprCardReady", m_sprCardReady);
        v("m_imgIcon", m_imgIcon);
        v("m_txtTitle", m_txtTitle);
        v("m_txtDescription", m_txtDescription);
        v("m_txtProgress", m_txtProgress);
        v("m_rectProgressBar", m_rectProgressBar);
        v("m_rectProgressFill", m_rectProgressFill);
        v("m_objReward", m_objReward);
        v("m_txtReward", m_txtReward);
        v("m_btnClaim", m_btnClaim);
        v("m_txtClaimReward", m_txtClaimReward);
        v("m_objClaimed", m_objClaimed);
        v("m_rewardIcon", m_rewardIcon);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // What the row shows of one goal. `progress` is 0…1, `progressText` the "3/5" form.
    struct View {
        const AchievementDataModel* Goal = nullptr;
        float Progress = 0;
        std::string ProgressText;
    };
    void SetUp(const View& view);

    // Runs with the goal's id when its claim button is tapped; may be empty.
    std::function<void(const std::string& id)> OnClaim;

    const std::string& GoalID() const { return m_goalID; }
    // Where the coins of a claim leave from; the row itself without a reward icon.
    Engine::Node* RewardIcon() const;
    // The coins a goal pays.
    static int CoinReward(const AchievementDataModel& goal);

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void ShowProgress(float progress);

    Engine::NodeRef m_imgCard;
    std::string m_sprCard;
    std::string m_sprCardReady;
    Engine::NodeRef m_imgIcon;
    Engine::NodeRef m_txtTitle;
    Engine::NodeRef m_txtDescription;
    Engine::NodeRef m_txtProgress;
    Engine::NodeRef m_rectProgressBar;
    Engine::NodeRef m_rectProgressFill;
    Engine::NodeRef m_objReward;
    Engine::NodeRef m_txtReward;
    Engine::NodeRef m_btnClaim;
    Engine::NodeRef m_txtClaimReward;
    Engine::NodeRef m_objClaimed;
    Engine::NodeRef m_rewardIcon;
    std::string m_goalID;
};

} // namespace Quillfen::Purrvale::UI
