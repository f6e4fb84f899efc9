/*
 * Drives a sliding knob on top of an engine Toggle, which holds the on or off state. Setup places
 * the knob without a slide and listens to the toggle. Each change then runs OnSwitch, which tells
 * the owner at once, slides the knob and, on arrival, swaps the sprite and reports the end.
 */
#include "game/ui/UISwitchToggle.h"

#include <cmath>
#include <utility>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UISwitchToggle::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Image>(m_imgCheckMark, "m_imgCheckMark", "Image", context);
    m_sprOn = context.Load<Engine::Sprite>(m_sprOnPath, "m_sprOn");
    m_sprOff = context.Load<Engine::Sprite>(m_sprOffPath, "m_sprOff");
}

void UISwitchToggle::Setup(bool on, std::function<void()> onChangedValue,
                           std::function<void(bool)> onChangeFinished) {
    m_toggle = GetNode()->GetComponent<Engine::Toggle>();
    Engine::Node* knob = m_imgCheckMark.Get();
    m_rectCheckMark = knob ? knob->GetComponent<Engine::RectTransform>() : nullptr;
    m_onChangedValue = std::move(onChangedValue);
    m_onChangeFinished = std::move(onChangeFinished);
    m_slide.Kill();
    if (m_rectCheckMark) {
        m_handlePosition = m_rectCheckMark->AnchoredPosition();
        // The two ends mirror each other around x = 0, so only the sign changes: a knob placed at
        // 40 rests at 40 for on and -40 for off.
        m_handlePosition.x = on ? std::fabs(m_handlePosition.x) : -std::fabs(m_handlePosition.x);
        m_rectCheckMark->SetAnchoredPosition(m_handlePosition);
    }
    ShowKnob(on);
    if (!m_toggle)
        return;
    // Set without notifying, as a report here would reach the owner as a flip by the player.
    m_toggle->SetIsOnWithoutNotify(on);
    // Setup may run again with new callbacks; a second connection would report each flip twice.
    // Zero means not connected.
    if (m_listening == 0)
        m_listening = m_toggle->OnValueChanged().Connect([this](bool isOn) { OnSwitch(isOn); });
}

void UISwitchToggle::OnSwitch(bool on) {
    // The knob goes to the end the new state names, wherever a slide left it.
    m_handlePosition.x = on ? std::fabs(m_handlePosition.x) : -std::fabs(m_handlePosition.x);
    if (m_onChangedValue)
        m_onChangedValue();
    auto arrive = [this, on] {
        ShowKnob(on);
        if (m_onChangeFinished)
            m_onChangeFinished(on);
    };
    // A quick second flip would otherwise leave two slides pulling the knob to opposite ends.
    m_slide.Kill();
    // Without a knob there is nothing to slide, but the owner still hears that the change is
    // finished.
    if (!m_rectCheckMark) {
        arrive();
        return;
    }
    Engine::RectTransform* rect = m_rectCheckMark;
    // Settings open over a paused game too, so the slide runs on unscaled time.
    m_slide = Engine::Tween::To(
                  rect->GetNode(), [rect] { return rect->AnchoredPosition().x; },
                  [rect](float x) {
                      rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
                  },
                  m_handlePosition.x, SLIDE_SECONDS)
                  .SetEase(Engine::Ease::InOutBack)
                  .SetUnscaled()
                  .OnComplete(std::move(arrive));
}

bool UISwitchToggle::IsOn() const {
    return m_toggle && m_toggle->IsOn();
}

void UISwitchToggle::ShowKnob(bool on) {
    auto* image = ReferencedComponent<Engine::Image>(m_imgCheckMark);
    const auto& sprite = on ? m_sprOn : m_sprOff;
    if (image && sprite)
        image->SetSprite(sprite);
}

void UISwitchToggle::OnDestroy() {
    m_slide.Kill();
    // The connected callback captures this object, so it must not stay on the toggle after the
    // object is gone.
    if (m_toggle && m_listening != 0)
        m_toggle->OnValueChanged().Disconnect(m_listening);
    m_listening = 0;
}

} // namespace Quillfen::Purrvale::UI
