#include "game/gameplay/MT_TrialThemeManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/io/PrefsStore.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/cosmetics/MT_ThemeData.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/MT_UIPopUpFreeTrial.h"
#include "game/records/OwnedIdList.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

MT_UIPopUpFreeTrial* OpenTrialPopUp() {
    UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
    if (!popups)
        return nullptr;
    return popups->CreatePopUp<MT_UIPopUpFreeTrial>(
        GameDataFilePath::MT_POPUP_TRIAL_THEME, UI::PopUpAppearType::ScaleSmallToBig,
        MT_TrialThemeManager::POPUP_APPEAR_SECONDS, {}, true, true, false);
}

} // namespace

int MT_TrialThemeManager::CheckFreeTrial(ThemeManager& themeManager, std::function<void(int)> changeTheme) {
    Engine::PrefsStore& prefs = Engine::PrefsStore::Instance();
    if (prefs.GetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 0) != 0 ||
        prefs.GetInt(QFPrefsDefine::MT_CHANGED_SKIN, 0) == 0)
        return NO_TRIAL_THEME;

    ProfileManager* profile = ProfileManager::Instance();
    const MT_Theme candidate = RandomTrialTheme(themeManager.ThemeData());
    const int trialTheme = profile->MT_TrialThemeID();
    if (candidate == MT_Theme::Null) {
        // Every theme is owned, the one on trial too: the trial ends without an offer.
        if (trialTheme != NO_TRIAL_THEME) {
            profile->SetMT_TrialThemeID(NO_TRIAL_THEME);
            prefs.SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 1);
        }
        return NO_TRIAL_THEME;
    }

    if (IsTrialTheme(trialTheme)) {
        // A trial granted at an earlier start has run out: the scene starts with it on screen
        // behind the offer to buy it. A theme bought meanwhile (in the shop, during the
        // trial) is not offered for sale again; without its popup the offer cannot be made.
        // Either way the trial ends here, as the offer would have ended it.
        const MT_Theme& expired = themeManager.Theme(trialTheme);
        MT_UIPopUpFreeTrial* popUp =
            themeManager.IsUnlockedTheme(expired.itemBase.id) ? nullptr : OpenTrialPopUp();
        if (!popUp) {
            profile->SetMT_TrialThemeID(NO_TRIAL_THEME);
            prefs.SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 1);
            return NO_TRIAL_THEME;
        }
        popUp->SetupExpired(themeManager, expired, std::move(changeTheme));
        return expired.itemBase.id;
    }
    if (profile->MT_PlaySoungCount() >= TRIAL_FROM_PLAY_COUNT) {
        if (MT_UIPopUpFreeTrial* popUp = OpenTrialPopUp()) {
            profile->SetMT_TrialThemeID(candidate.itemBase.id);
            popUp->SetupTrial(themeManager, candidate, std::move(changeTheme));
        }
    }
    return NO_TRIAL_THEME;
}

MT_Theme MT_TrialThemeManager::RandomTrialTheme(const MT_ThemeData& themeData) {
    const std::vector<int> owned = OwnedIdList::Split(ProfileManager::Instance()->ListMewtuneThemeUnlocked());
    std::vector<int> locked;
    for (int id = 0; id < themeData.TotalTheme(); ++id)
        if (std::find(owned.begin(), owned.end(), id) == owned.end())
            locked.push_back(id);
    if (locked.empty())
        return MT_Theme::Null;
    const int pick = Engine::Random::Range(0, static_cast<int>(locked.size()));
    return themeData.Theme(locked[static_cast<std::size_t>(pick)]);
}

} // namespace Quillfen::Purrvale::Mewtune
