/*
 * Fills one goal row from a View and passes taps on its claim button to OnClaim. SetUp derives two
 * flags, claimable and claimed, from the goal; they pick the card, the bar's fill and which of the
 * three right-hand objects shows. It also stores the goal's id, which the handler connected in
 * Awake reads at each tap, so a row set up again for another goal reports the new one. The helpers
 * skip references that don't resolve, so a row with optional parts left out still works.
 */
#include "game/ui/UIAchievementItem.h"

#include <algorithm>
#include <cctype>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {
namespace {

std::string UpperCase(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold in non-ASCII text.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void Show(const Engine::NodeRef& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

void SetText(const Engine::NodeRef& node, const std::string& text) {
    if (auto* label = ReferencedComponent<Engine::Text>(node))
        label->SetText(text);
}

} // namespace

// These checks let an unset field pass and fail only one wired to a node without the component.
// The claim button alone is also required to be set.
void UIAchievementItem::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Image>(m_imgCard, "m_imgCard", "Image", context);
    CheckReferencedComponent<Engine::Image>(m_imgIcon, "m_imgIcon", "Image", context);
    CheckReferencedComponent<Engine::Text>(m_txtTitle, "m_txtTitle", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtDescription, "m_txtDescription", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtProgress, "m_txtProgress", "Text", context);
    CheckReferencedComponent<Engine::RectTransform>(m_rectProgressBar, "m_rectProgressBar", "RectTransform",
                                                    context);
    CheckReferencedComponent<Engine::RectTransform>(m_rectProgressFill, "m_rectProgressFill", "RectTransform",
                                                    context);
    CheckReferencedComponent<Engine::Text>(m_txtReward, "m_txtReward", "Text", context);
    CheckReferencedComponent<Engine::Button>(m_btnClaim, "m_btnClaim", "Button", context);
    CheckReferencedComponent<Engine::Text>(m_txtClaimReward, "m_txtClaimReward", "Text", context);
    if (!m_btnClaim)
        context.Fail("field 'm_btnClaim' must name the claim button");
}

void UIAchievementItem::Awake() {
    // Connected once here rather than in SetUp, which runs again on reuse and would add a second
    // handler, reporting one tap twice.
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnClaim))
        button->OnClick().Connect([this] {
            if (OnClaim && !m_goalID.empty())
                OnClaim(m_goalID);
        });
}

void UIAchievementItem::OnDisable() {
    GetNode()->SetName(IDLE_NAME);
}

// Adds up the positive coin rewards and ignores other types: coins of 50 and 20 beside a reward of
// another type give 70.
int UIAchievementItem::CoinReward(const AchievementDataModel& goal) {
    int coins = 0;
    for (const RewardDataModel& reward : goal.ListReward)
        if (reward.Type == RewardType::Coin && reward.Value > 0)
            coins += reward.Value;
    return coins;
}

Engine::Node* UIAchievementItem::RewardIcon() const {
    Engine::Node* icon = m_rewardIcon.Get();
    return icon ? icon : GetNode();
}

// A null goal gives an empty row: no title or description, the default icon, "+0" as reward, and
// an empty id that keeps the tap handler from reporting.
void UIAchievementItem::SetUp(const View& view) {
    const AchievementDataModel* goal = view.Goal;
    m_goalID = goal ? goal->ID : std::string();
    // Claimed wins over unlocked, so the two flags are never both true.
    const bool claimable = goal && goal->IsUnlocked && !goal->IsClaimed;
    const bool claimed = goal && goal->IsClaimed;

    if (auto* card = ReferencedComponent<Engine::Image>(m_imgCard)) {
        // Without a ready sprite, a claimable row falls back to the ordinary card. The path must
        // be chosen on each call, since a reused row may still show the other card.
        const std::string& sprite = claimable && !m_sprCardReady.empty() ? m_sprCardReady : m_sprCard;
        if (!sprite.empty() && card->SpritePath() != sprite)
            card->SetSpritePath(sprite);
    }
    if (auto* icon = ReferencedComponent<Engine::Image>(m_imgIcon)) {
        // A goal names its icon without the folder; one that names nothing the game has shows
        // the trophy rather than a blank.
        std::shared_ptr<const Engine::Sprite> sprite;
        if (goal && !goal->Icon.empty() && Engine::Resources::CheckPath(goal->Icon))
            sprite = Engine::Resources::Load<Engine::Sprite>(ICON_FOLDER + goal->Icon);
        if (!sprite)
            sprite = Engine::Resources::Load<Engine::Sprite>(DEFAULT_ICON);
        icon->SetSprite(sprite);
    }
    // A goal's own words are English; the tables translate the goals the game ships.
    const std::string term = goal ? "GOAL_" + UpperCase(goal->ID) : std::string();
    // An id of "first_win" looks up GOAL_FIRST_WIN_TITLE, with the goal's own title handed over as
    // the alternative.
    SetText(m_txtTitle, goal ? ScriptLocalization::GetOr(term + "_TITLE", goal->Title) : std::string());
    SetText(m_txtDescription,
            goal ? ScriptLocalization::GetOr(term + "_DESC", goal->Description) : std::string());
    SetText(m_txtProgress, view.ProgressText);
    // A claimed goal's counter may have moved on or been reset; its bar stays full.
    ShowProgress(claimed || claimable ? 1.0f : view.Progress);

    const std::string reward = "+" + std::to_string(goal ? CoinReward(*goal) : 0);
    SetText(m_txtReward, reward);
    SetText(m_txtClaimReward, reward);
    // Exactly one of these three is shown, since claimable excludes claimed; a null goal counts as
    // locked.
    Show(m_objReward, !claimable && !claimed);
    Show(m_btnClaim, claimable);
    Show(m_objClaimed, claimed);
}

void UIAchievementItem::ShowProgress(float progress) {
    auto* bar = ReferencedComponent<Engine::RectTransform>(m_rectProgressBar);
    auto* fill = ReferencedComponent<Engine::RectTransform>(m_rectProgressFill);
    if (!bar || !fill)
        return;
    progress = std::clamp(progress, 0.0f, 1.0f);
    // The fill is a sliced pill: it grows from its rounded ends' width to the bar's, and shows
    // nothing at all before the first step.
    const float full = bar->SizeDelta().x;
    // The fill's height stands for the width of its two rounded ends. With a bar 200 wide and a
    // fill 20 high, half progress gives 20 + 180 × 0.5 = 110. The min keeps the fill inside a bar
    // narrower than that height.
    const float ends = std::min(full, fill->SizeDelta().y);
    // At progress 0 the width below is still that of the ends, so the fill has to be hidden, not
    // just shrunk.
    fill->GetNode()->SetActive(progress > 0);
    fill->SetSizeDelta({ends + (full - ends) * progress, fill->SizeDelta().y});
}

} // namespace Quillfen::Purrvale::UI
