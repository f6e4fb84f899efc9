/*
 * Opens the update pop-up from two triggers, the behaviour's start and the game manager's event,
 * which both end in TryOpen. The shown flag sits on GameManager, so a later instance of this
 * behaviour sees it too.
 */
#include "game/ui/UpdateGamePrompt.h"

#include "game/core/EventDispatcher.h"
#include "game/data/GameManager.h"
#include "game/ui/UIPopUpUpdateGame.h"

namespace Quillfen::Purrvale::UI {

void UpdateGamePrompt::Start() {
    EventDispatcher::Instance()->RegisterListener(
        GameManager::EVENT_NEWER_GAME_REQUIRED,
        EventCallback::Bind<&UpdateGamePrompt::OnNewerGameRequired>(this));
    m_listening = true;
    TryOpen();
}

void UpdateGamePrompt::OnDestroy() {
    if (m_listening)
        EventDispatcher::Instance()->RemoveListener(
            GameManager::EVENT_NEWER_GAME_REQUIRED,
            EventCallback::Bind<&UpdateGamePrompt::OnNewerGameRequired>(this));
}

void UpdateGamePrompt::OnNewerGameRequired(const std::any&) {
    TryOpen();
}

void UpdateGamePrompt::TryOpen() {
    GameManager* game = GameManager::Instance();
    if (!game->IsNewerGameRequired() || game->NewerGamePromptShown)
        return;
    // The flag is set only when Open reports success, so a failed attempt leaves the next trigger
    // free to try again.
    if (UIPopUpUpdateGame::Open())
        game->NewerGamePromptShown = true;
}

} // namespace Quillfen::Purrvale::UI
