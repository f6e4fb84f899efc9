/*
 * Ties both buttons to one answer and reports it when the popup closes. A tap goes through Answer,
 * which stores the choice before closing; a close from elsewhere reaches ClosePopUp with m_answer
 * still empty. SetUp must come before the close, since it supplies the callback and clears the
 * answer of an earlier showing.
 */
#include "game/services/ads/UIPopUpConsent.h"

#include <utility>

#include "engine/ui/Button.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen {

using Purrvale::UI::CheckReferencedComponent;
using Purrvale::UI::ReferencedComponent;

void UIPopUpConsent::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    if (!m_btnAgree || !m_btnDecline)
        context.Fail("fields 'm_btnAgree' and 'm_btnDecline' must name the buttons");
    CheckReferencedComponent<Engine::Button>(m_btnAgree, "m_btnAgree", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnDecline, "m_btnDecline", "Button", context);
}

void UIPopUpConsent::Awake() {
    UIPopUp::Awake();
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnAgree))
        button->OnClick().Connect([this] { OnButtonAgree(); });
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnDecline))
        button->OnClick().Connect([this] { OnButtonDecline(); });
}

void UIPopUpConsent::SetUp(std::function<void(std::optional<bool> consentGiven)> dismissed) {
    m_answer.reset();
    m_dismissed = std::move(dismissed);
}

void UIPopUpConsent::Answer(bool consentGiven) {
    m_answer = consentGiven;
    ClosePopUp(true, false);
}

void UIPopUpConsent::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
    // The callback is moved out before it runs, so a second close, even one made inside the
    // callback, finds nothing to call.
    if (auto dismissed = std::exchange(m_dismissed, nullptr))
        dismissed(m_answer);
}

} // namespace Quillfen
