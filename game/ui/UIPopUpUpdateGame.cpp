/*
 * Runs the prompt to install a newer version and logs what happens to it. Open gets the popup from
 * the manager, Awake connects the button, and a press opens the page, logs the click and closes
 * the popup.
 */
#include "game/ui/UIPopUpUpdateGame.h"

#include "engine/ui/Button.h"
#include "game/data/GameManager.h"
#include "game/records/TrackingLogEvent.h"
#include "game/services/review/LinkOpener.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {
namespace {

// Sends an event by name with its other two arguments empty; with no log callback set, the event
// is dropped.
void Log(const char* eventName) {
    if (const TrackingLogEvent& log = GameManager::Instance()->LogEvent)
        log(eventName, {}, {});
}

} // namespace

void UIPopUpUpdateGame::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Button>(m_btnUpdate, "m_btnUpdate", "Button", context);
}

UIPopUpUpdateGame* UIPopUpUpdateGame::Open() {
    UIPopUpManager* manager = UIPopUpManager::Instance();
    return manager ? manager->CreatePopUp<UIPopUpUpdateGame>(PATH, PopUpAppearType::ScaleSmallToBig)
                   : nullptr;
}

void UIPopUpUpdateGame::Awake() {
    UIPopUp::Awake();
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnUpdate))
        button->OnClick().Connect([this] { OnButtonUpdate(); });
}

void UIPopUpUpdateGame::OnButtonUpdate() {
    LinkOpener::Open(GameManager::Instance()->RemoteConfigData().URLNewGame, "new version");
    // Logged before the close, so the click comes ahead of a close event that ClosePopUp may set
    // off.
    Log(POPUP_UPDATE_GAME_CLICK);
    ClosePopUp(true);
}

void UIPopUpUpdateGame::TrackingShowPopup() {
    Log(POPUP_UPDATE_GAME_SHOW);
}

void UIPopUpUpdateGame::TrackingClosePopup() {
    Log(POPUP_UPDATE_GAME_CLOSE);
}

} // namespace Quillfen::Purrvale::UI
