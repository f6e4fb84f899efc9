/*
 * Shows a short message in the scene's tooltip and takes it away again. Show gets the popup from
 * the manager and hands the text to Setup, which starts the hide routine; the end of the wait and
 * a touch both lead to the same close.
 */
#include "game/ui/UIPopUpToolTip.h"

#include "engine/ui/Text.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {

void UIPopUpToolTip::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Text>(m_txtMsg, "m_txtMsg", "Text", context);
}

UIPopUpToolTip* UIPopUpToolTip::Show(std::string_view msgString) {
    UIPopUpManager* manager = UIPopUpManager::Instance();
    if (!manager)
        return nullptr;
    // A hint dims nothing: the screen behind it stays usable.
    auto* tip = manager->CreatePopUp<UIPopUpToolTip>(PATH, PopUpAppearType::ScaleSmallToBig, 0.2f, {}, true,
                                                     false, false);
    if (tip)
        tip->Setup(msgString);
    return tip;
}

void UIPopUpToolTip::Awake() {
    // Touching the hint dismisses it, silently like its timeout.
    ListenToCloseButton([this] { OnBtnClose(); });
}

void UIPopUpToolTip::Setup(std::string_view msgString) {
    if (auto* text = ReferencedComponent<Engine::Text>(m_txtMsg))
        text->SetText(msgString);
    // The earlier wait has to stop first: a message set 1.5 seconds into a 2 second wait would
    // otherwise vanish after half a second.
    StopRoutine(m_hide);
    m_hide = StartRoutine(HideAfterDelay());
}

Engine::Routine UIPopUpToolTip::HideAfterDelay() {
    co_await Engine::WaitForSeconds(HIDE_SECONDS);
    ClosePopUp(false);
}

void UIPopUpToolTip::OnBtnClose() {
    ClosePopUp(false);
}

} // namespace Quillfen::Purrvale::UI
