#include "game/ui/UIPopUp.h"

#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "game/audio/SoundManager.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {

void UIPopUp::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Button>(m_btnClosePopUp, "m_btnClosePopUp", "Button", context);
}

void UIPopUp::Awake() {
    // Connected here and not in OnEnable, because a reused popup would gain one more listener at
    // each opening.
    ListenToCloseButton([this] { OnButtonClosePopUp(); });
}

void UIPopUp::OnEnable() {
    // Keyboard and controller focus stays in the popup while it shows, starting on its first
    // control other than the close button.
    Engine::FocusNavigator::PushScope(GetNode(), m_btnClosePopUp.Get());
    UpdateView();
    TrackingShowPopup();
}

void UIPopUp::OnDestroy() {
    Engine::FocusNavigator::RemoveScope(GetNode());
}

void UIPopUp::ListenToCloseButton(std::function<void()> onClick) {
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnClosePopUp))
        button->OnClick().Connect(std::move(onClick));
}

void UIPopUp::OnButtonClosePopUp() {
    ClosePopUp(true, false);
}

void UIPopUp::ClosePopUp(bool hasSound, bool /*closeByButtonBack*/) {
    if (hasSound)
        SoundManager::Instance()->PlayButtonSound();
    // A popup shown on its own, without a popup layer (a gallery), still hides.
    if (UIPopUpManager* manager = UIPopUpManager::Instance())
        manager->DisablePopUp(GetNode());
    else
        GetNode()->SetActive(false);
    TrackingClosePopup();
}

} // namespace Quillfen::Purrvale::UI
