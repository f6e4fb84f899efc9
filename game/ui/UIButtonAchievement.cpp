/*
 * Awake connects the click once, while the two sources of badge changes, the dispatcher event and
 * the manager's unlock signal, are connected only between OnEnable and OnDisable. Both lead to
 * UpdateBadge, which asks the manager again rather than keeping a state of its own.
 */
#include "game/ui/UIButtonAchievement.h"

#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/QFEventID.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/ui/UIPopUpAchievement.h"

namespace Quillfen::Purrvale::UI {

void UIButtonAchievement::Awake() {
    if (auto* button = GetNode()->GetComponent<Engine::Button>())
        button->OnClick().Connect([this] { OnClickAchievementButton(); });
}

void UIButtonAchievement::OnEnable() {
    RegisterListener(this, QFEventID::AchievementDisplayStatus,
                     EventCallback::Bind<&UIButtonAchievement::OnAchievementDisplayStatus>(this));
    if (AchievementManager* manager = AchievementManager::Instance())
        m_unlockedToken = manager->OnAchievementUnlocked.Connect([this](Achievement&) { UpdateBadge(); });
    // Changes made while the button was disabled went unheard, so the badge is brought up to date
    // here.
    UpdateBadge();
}

void UIButtonAchievement::OnDisable() {
    RemoveListener(this, QFEventID::AchievementDisplayStatus,
                   EventCallback::Bind<&UIButtonAchievement::OnAchievementDisplayStatus>(this));
    // A token of 0 means no connection was made, as when no manager existed at enable.
    if (AchievementManager* manager = AchievementManager::Instance(); manager && m_unlockedToken != 0)
        manager->OnAchievementUnlocked.Disconnect(m_unlockedToken);
    m_unlockedToken = 0;
}

void UIButtonAchievement::OnClickAchievementButton() {
    SoundManager::Instance()->PlayButtonSound();
    UIPopUpAchievement::Open();
}

void UIButtonAchievement::OnAchievementDisplayStatus() {
    UpdateBadge();
}

void UIButtonAchievement::UpdateBadge() {
    Engine::Node* badge = m_objBadge.Get();
    if (!badge)
        return;
    const AchievementManager* manager = AchievementManager::Instance();
    // Without a manager the badge is hidden.
    badge->SetActive(manager && !manager->IsAchievementCompletedHasClaimed());
}

} // namespace Quillfen::Purrvale::UI
