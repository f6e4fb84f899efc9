/*
 * Passes a tap on the chest to the stored callback with the chest's index, and shows the chest as
 * opened when told to. A tap does not open the chest by itself: OnClick leaves m_isOpened alone,
 * and DisableDefaultImg is what sets it.
 */
#include "game/ui/MT_RewardButton.h"

#include <utility>

#include "engine/anim/RigRenderer.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_RewardButton::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::CheckReferencedComponent<Engine::RigRenderer>(m_treasureAnim, "m_treasureAnim", "RigRenderer",
                                                      context);
    UI::CheckReferencedComponent<Engine::Button>(m_btn, "m_btn", "Button", context);
}

void MT_RewardButton::Awake() {
    // Wired as the chest is made, so a tap in the frame it appears already counts.
    if (auto* button = UI::ReferencedComponent<Engine::Button>(m_btn))
        button->OnClick().Connect([this] { OnClick(); });
}

void MT_RewardButton::Setup(int packIndex, std::function<void(int)> onOpenPack) {
    m_packIndex = packIndex;
    m_onOpenPack = std::move(onOpenPack);
}

void MT_RewardButton::OnClick() {
    // Checked here as well as through the button's interactable state, because OnClick is public
    // and can run without the button.
    if (m_isOpened)
        return;
    SoundManager::Instance()->PlayButtonSound();
    if (m_onOpenPack)
        m_onOpenPack(m_packIndex);
}

void MT_RewardButton::DisableDefaultImg() {
    // Set before the lookups, so the chest counts as opened even when no rig or button is found.
    m_isOpened = true;
    if (auto* chest = UI::ReferencedComponent<Engine::RigRenderer>(m_treasureAnim))
        chest->SetAnimation(m_openAnim, false);
    if (auto* button = UI::ReferencedComponent<Engine::Button>(m_btn))
        button->SetInteractable(false);
}

} // namespace Quillfen::Purrvale::Mewtune
