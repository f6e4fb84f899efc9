#include "game/services/ads/UIButtonAds.h"

#include <utility>

#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/data/ProfileManager.h"
#include "game/services/ads/AdsManager.h"

namespace Quillfen {

void UIButtonAds::Start() {
    if (auto* button = GetNode()->GetComponent<Engine::Button>())
        button->OnClick().Connect([this] { OnButtonClick(); });
}

void UIButtonAds::OnEnable() {
    RegisterListener(this, Purrvale::ProfileManager::EVENT_UPDATE_FREE_SKIP,
                     EventCallback::Bind<&UIButtonAds::RefreshView>(this));
    RefreshView();
}

void UIButtonAds::OnDisable() {
    RemoveListener(this, Purrvale::ProfileManager::EVENT_UPDATE_FREE_SKIP,
                   EventCallback::Bind<&UIButtonAds::RefreshView>(this));
    ClearData();
}

void UIButtonAds::SetupAction(Action viewAdsSuccess, Action viewAdsFailure, Action showAdsFailure,
                              bool showAdsNotAvailable, std::string_view placement) {
    m_viewAdsSuccess = std::move(viewAdsSuccess);
    m_viewAdsFailure = std::move(viewAdsFailure);
    m_showAdsFailure = std::move(showAdsFailure);
    m_showAdsNotAvailable = showAdsNotAvailable;
    m_placement = placement;
}

void UIButtonAds::ClearData() {
    SetupAction({});
}

void UIButtonAds::RefreshView(const std::any&) {
    const bool hasTicket = Purrvale::ProfileManager::Instance()->FreeSkipAds() > 0;
    if (Engine::Node* face = m_btnAds.Get())
        face->SetActive(!hasTicket);
    if (Engine::Node* face = m_btnSkipAds.Get())
        face->SetActive(hasTicket);
}

void UIButtonAds::OnButtonClick() {
    // A button nobody has set up offers nothing, so it spends no ticket and asks for no video.
    if (!m_viewAdsSuccess)
        return;
    Purrvale::SoundManager::Instance()->PlayButtonSound();
    Purrvale::ProfileManager* profile = Purrvale::ProfileManager::Instance();
    if (profile->FreeSkipAds() <= 0) {
        AdsManager::Instance()->ViewRewardedVideo(m_viewAdsSuccess, m_viewAdsFailure, m_showAdsFailure,
                                                  m_showAdsNotAvailable, m_placement, GetNode());
        return;
    }
    profile->CurrencyFreeskipSpend(1, m_placement);
    // The reward runs from a copy: one that hides the button (clearing its set-up) or sets it
    // up for another offer replaces the stored function while it runs. The stored one stays
    // for the next tap, as the video path's copies leave it.
    const Action reward = m_viewAdsSuccess;
    reward();
}

} // namespace Quillfen
