/*
 * Setup shows the starting state on the icon, then gives the toggle two callbacks: the caller's
 * own for the changed value and one that brings the icon to the new state.
 */
#include "game/ui/UIButtonStatus.h"

#include <utility>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UISwitchToggle.h"

namespace Quillfen::Purrvale::UI {

void UIButtonStatus::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Image>(m_imgIcon, "m_imgIcon", "Image", context);
    CheckReferencedComponent<UISwitchToggle>(m_toggle, "m_toggle", "UISwitchToggle", context);
    m_sprOn = context.Load<Engine::Sprite>(m_sprOnPath, "m_sprOn");
    m_sprOff = context.Load<Engine::Sprite>(m_sprOffPath, "m_sprOff");
}

void UIButtonStatus::Setup(bool isOn, std::function<void()> onChangedValue) {
    // Set directly, so the icon is right even when no toggle is found.
    OnChangedStatus(isOn);
    if (UISwitchToggle* toggle = Toggle())
        toggle->Setup(isOn, std::move(onChangedValue), [this](bool on) { OnChangedStatus(on); });
}

void UIButtonStatus::OnChangedStatus(bool isOn) {
    auto* image = ReferencedComponent<Engine::Image>(m_imgIcon);
    const auto& sprite = isOn ? m_sprOn : m_sprOff;
    // A missing sprite leaves the icon as it was rather than blank.
    if (!image || !sprite)
        return;
    image->SetSprite(sprite);
    // The two sprites may differ in size, so the image is resized after each change.
    image->SetNativeSize();
}

UISwitchToggle* UIButtonStatus::Toggle() const {
    return ReferencedComponent<UISwitchToggle>(m_toggle);
}

} // namespace Quillfen::Purrvale::UI
