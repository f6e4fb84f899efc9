#pragma once
#include <memory>

#include "game/services/ads/IConsentFormService.h"
#include "game/services/ads/QFAdsSettings.h"

namespace Engine {
class Prefab;
}

namespace Quillfen {

// The in-game consent form: a popup of the scene's popup layer asking whether ads may use
// the player's data. The form is required where the ad settings ask for consent (the
// player's network country, or everywhere). The answer is remembered on the device, so a
// player is asked once; the form can only show in a scene with a popup layer. Completions
// come on the main thread.
class ConsentFormService : public IConsentFormService {
  public:
    static constexpr const char* POPUP_CONSENT = "Mewtune/Popup/UI_PopUp_Consent";
    // The remembered answer: absent until the player answers, then 1 (agreed) or 0.
    static constexpr const char* CONSENT_ANSWER = "consent_form_answer";

    explicit ConsentFormService(const QFAdsSettings& settings) : m_settings(settings) {}
    ~ConsentFormService() override;

    void RequestConsentInfoUpdate(Completion completed) override;
    ConsentStatus GetConsentStatus() const override { return m_status; }
    bool IsConsentGiven() const override { return m_isConsentGiven; }
    void LoadForm(Completion loaded) override;
    void ShowForm(Completion dismissed) override;

  private:
    void Answer(bool consentGiven);

    const QFAdsSettings& m_settings;
    ConsentStatus m_status = ConsentStatus::Unknown;
    bool m_isConsentGiven = false;
    std::shared_ptr<const Engine::Prefab> m_form;
};

} // namespace Quillfen
