/*
 * Settles the player's ad consent on the device, in steps: the look-up sets a status from the
 * stored answer or the ad settings, LoadForm keeps the popup's prefab, and ShowForm opens it. An
 * answer updates the status and the stored value together, so the next look-up finds it and ends
 * as Obtained.
 */
#include "game/services/ads/ConsentFormService.h"

#include <utility>

#include "engine/io/Prefab.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/Resources.h"
#include "game/data/GameManager.h"
#include "game/services/ads/UIPopUpConsent.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen {
namespace {

// Lies outside the two stored values, 0 and 1, so a refusal is told apart from no answer at all.
constexpr int NO_ANSWER = -1;

} // namespace

ConsentFormService::~ConsentFormService() = default;

void ConsentFormService::RequestConsentInfoUpdate(Completion completed) {
    const int answer = Engine::PrefsStore::Instance().GetInt(CONSENT_ANSWER, NO_ANSWER);
    if (answer != NO_ANSWER) {
        m_status = ConsentStatus::Obtained;
        m_isConsentGiven = answer == 1;
    } else {
        const std::string country = Purrvale::GameManager::Instance()->GetCurrentSystemLanguage();
        m_status =
            m_settings.IsConsentRequired(country) ? ConsentStatus::Required : ConsentStatus::NotRequired;
    }
    if (completed)
        completed(std::nullopt);
}

void ConsentFormService::LoadForm(Completion loaded) {
    std::string why;
    m_form = Engine::Resources::Load<Engine::Prefab>(POPUP_CONSENT, &why);
    // A missing prefab is reported ahead of a missing popup layer, so only one reason reaches the
    // caller.
    std::optional<std::string> error;
    if (!m_form)
        error = why;
    else if (!Purrvale::UI::UIPopUpManager::Instance())
        error = "this scene has no popup layer";
    if (loaded)
        loaded(std::move(error));
}

void ConsentFormService::ShowForm(Completion dismissed) {
    auto* popups = Purrvale::UI::UIPopUpManager::Instance();
    // The popup layer is fetched again here, since the one LoadForm saw may have gone with its
    // scene.
    auto* form =
        m_form && popups
            ? popups->CreatePopUp<UIPopUpConsent>(*m_form, Purrvale::UI::PopUpAppearType::ScaleSmallToBig)
            : nullptr;
    if (!form) {
        if (dismissed)
            dismissed("the consent form did not open");
        return;
    }
    form->SetUp([this, dismissed = std::move(dismissed)](std::optional<bool> consentGiven) {
        // Closing without an answer stores nothing and leaves the status as it was.
        if (consentGiven)
            Answer(*consentGiven);
        if (dismissed)
            dismissed(std::nullopt);
    });
}

void ConsentFormService::Answer(bool consentGiven) {
    m_status = ConsentStatus::Obtained;
    m_isConsentGiven = consentGiven;
    Engine::PrefsStore::Instance().SetInt(CONSENT_ANSWER, consentGiven ? 1 : 0);
}

} // namespace Quillfen
