#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "game/cosmetics/MT_Theme.h"

namespace Quillfen::Purrvale::Mewtune {

class MT_ThemeData;
class ThemeManager;

// Lends the player a random theme they do not own for one visit of the gameplay scene, once
// in the player's life: from the fourth start of the scene on, after the first-run skin hint.
// At the next start the theme is shown again behind an offer to buy it, and the trial is over
// whatever the player answers. The theme on trial is kept in the profile (MT_TrialThemeID)
// and the end of the trial in the preference "mt_is_tried_theme".
//
// Theme 0 is a theme like any other: only NO_TRIAL_THEME means that no theme is on trial. A
// damaged save holding another negative id is read as no trial too.
class MT_TrialThemeManager : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_TrialThemeManager";
    static constexpr int NO_TRIAL_THEME = -1;
    // The start of the gameplay scene from which the trial is offered.
    static constexpr int TRIAL_FROM_PLAY_COUNT = 4;
    static constexpr float POPUP_APPEAR_SECONDS = 0.4f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V&) {}

    static bool IsTrialTheme(int themeId) { return themeId >= 0; }

    // Runs at each start of the gameplay scene, after the start has been counted: opens the
    // trial offer or the expired offer when one is due. Returns the theme the scene starts
    // with instead of the applied one (the expired trial theme), or NO_TRIAL_THEME.
    // `changeTheme` is how the popup puts a theme on screen.
    int CheckFreeTrial(ThemeManager& themeManager, std::function<void(int)> changeTheme);
    // A uniformly random theme of the catalogue that the player does not own, or MT_Theme::Null
    // when every theme is owned.
    static MT_Theme RandomTrialTheme(const MT_ThemeData& themeData);
};

} // namespace Quillfen::Purrvale::Mewtune
