/*
 * Turns presses on two page buttons into timed moves of a scrollbar between 0 and 1. Setup works
 * out one page as a share of the strip, and ScrollTo uses that share both as the step and to set
 * the pace. The scrollbar's value callback leads to OnScrollChanged, which enables or disables the
 * buttons.
 */
#include "game/ui/UIScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "game/audio/SoundManager.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UIScroller::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Scrollbar>(m_scrollbar, "m_scrollbar", "Scrollbar", context);
    CheckReferencedComponent<Engine::Button>(m_btnPrev, "m_btnPrev", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnNext, "m_btnNext", "Button", context);
}

void UIScroller::Start() {
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnPrev))
        button->OnClick().Connect([this] { OnClickPrev(); });
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnNext))
        button->OnClick().Connect([this] { OnClickNext(); });
    if (auto* scrollbar = ReferencedComponent<Engine::Scrollbar>(m_scrollbar))
        scrollbar->OnValueChanged().Connect([this](float value) { OnScrollChanged(value); });
    // Sets the buttons for the starting value, before the scrollbar has reported a change.
    OnScrollChanged(Value());
}

void UIScroller::OnDisable() {
    m_scroll.Kill();
}

void UIScroller::Setup(int amountItem) {
    // With 3 items visible, 12 items give a page of 0.25, while 3 items or fewer give 1.
    m_amountItem = std::max(amountItem, 0);
    // A page is m_viewCount items as a share of the strip; a strip no longer than a page
    // (an empty one among them) is one page, so the share is never a division by nothing
    // and the scroll time never infinite.
    m_scrollUnit =
        m_amountItem > std::max(m_viewCount, 0) ? static_cast<float>(m_viewCount) / m_amountItem : 1.0f;
    // A view count of zero or less would give a share that cannot be divided by, so it falls back
    // to the whole strip.
    if (m_scrollUnit <= 0)
        m_scrollUnit = 1;
    OnScrollChanged(Value());
}

float UIScroller::Value() const {
    auto* scrollbar = ReferencedComponent<Engine::Scrollbar>(m_scrollbar);
    return scrollbar ? scrollbar->Value() : 0.0f;
}

void UIScroller::OnClickPrev() {
    SoundManager::Instance()->PlayButtonSound();
    ScrollTo(Value() - m_scrollUnit);
}

// The step counts from where the bar is now: pressed at 0.1 during a slide from 0 to 0.25, it aims
// for 0.35.
void UIScroller::OnClickNext() {
    SoundManager::Instance()->PlayButtonSound();
    ScrollTo(Value() + m_scrollUnit);
}

void UIScroller::ScrollTo(float target) {
    auto* scrollbar = ReferencedComponent<Engine::Scrollbar>(m_scrollbar);
    if (!scrollbar)
        return;
    target = std::clamp(target, 0.0f, 1.0f);
    const float current = scrollbar->Value();
    m_scroll.Kill();
    // The time shrinks with the distance: with a page of 0.25 at 0.3 seconds, going from 0.9 to 1
    // takes 0.12 seconds.
    const float duration = std::abs(target - current) * m_scrollDuration / m_scrollUnit;
    if (duration <= 0) {
        scrollbar->SetValue(target);
        return;
    }
    m_scroll = Engine::Tween::Value(GetNode(), current, target, duration,
                                    [scrollbar](float value) { scrollbar->SetValue(value); });
}

void UIScroller::OnScrollChanged(float value) {
    // Nothing to scroll: both ends at once.
    const bool onePage = m_scrollUnit >= 1;
    // Within 0.05 of an end counts as resting there: 0.03 disables previous and 0.96 disables
    // next.
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnPrev))
        button->SetInteractable(!onePage && std::abs(value) >= STOP_DISTANCE);
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnNext))
        button->SetInteractable(!onePage && std::abs(1 - value) >= STOP_DISTANCE);
}

} // namespace Quillfen::Purrvale::UI
