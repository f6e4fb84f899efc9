#include "game/ui/RateUsPrompt.h"

#include "engine/io/PrefsStore.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIPopUpRateUs.h"

namespace Quillfen::Purrvale::UI {

void RateUsPrompt::Start() {
    GameManager* game = GameManager::Instance();
    // A result shown again after a replay is not another result.
    if (!game->CurrentSong || game->Song_CurrentStar != THREE_STAR || game->ResultIsReplayReturn)
        return;
    Engine::PrefsStore& prefs = Engine::PrefsStore::Instance();
    const int results = prefs.GetInt(QFPrefsDefine::THREE_STAR_RESULTS, 0) + 1;
    prefs.SetInt(QFPrefsDefine::THREE_STAR_RESULTS, results);
    if (results < RESULTS_BEFORE_ASKING || prefs.GetInt(QFPrefsDefine::RATE_US_SHOWN, 0) != 0 ||
        ProfileManager::Instance()->UserData().IsRated)
        return;
    StartRoutine(AskAfterDelay());
}

Engine::Routine RateUsPrompt::AskAfterDelay() {
    co_await Engine::WaitForSeconds(DelaySeconds);
    // The question never lands on top of another popup of the result (the reward chest).
    for (UIPopUpManager* popups = UIPopUpManager::Instance(); popups && popups->IsAnyPopupActive();
         popups = UIPopUpManager::Instance())
        co_await Engine::WaitForSeconds(WAIT_STEP);
    if (UIPopUpRateUs::Open())
        Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::RATE_US_SHOWN, 1);
}

} // namespace Quillfen::Purrvale::UI
