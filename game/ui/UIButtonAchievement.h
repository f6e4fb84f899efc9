#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale {
class Achievement;
}

namespace Quillfen::Purrvale::UI {

// The goals button: a click opens the goals board (UIPopUpAchievement), and its badge shows
// while a goal is unlocked and not yet claimed (AchievementManager::IsAchievementCompletedHasClaimed
// is false). The badge follows the goals while the button is shown: it appears when a goal
// unlocks and clears when the last one is claimed. It sits on a node with a Button.
//
// Prefab field: "m_objBadge" (the badge node; optional).
class UIButtonAchievement : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIButtonAchievement";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { v("m_objBadge", m_objBadge); }

    void OnClickAchievementButton();
    // Shows the badge when something can be claimed.
    void UpdateBadge();
    void OnAchievementDisplayStatus();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Engine::NodeRef m_objBadge;
    Engine::Signal<Achievement&>::Token m_unlockedToken = 0;
};

} // namespace Quillfen::Purrvale::UI
