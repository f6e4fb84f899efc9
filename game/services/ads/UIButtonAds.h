#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

namespace Quillfen {

// The watch-a-video button that every reward offer uses. Its owner sets it up with the
// callbacks of the offer; a tap then asks the ad manager for a rewarded video, or, when the
// player holds a free-skip ticket, spends one ticket instead and grants the reward at once.
// The button shows its ticket face while the player holds a ticket and its video face
// otherwise, and follows the ticket count while it is active.
//
// Deactivating the button forgets its set-up, so an offer shown again must be set up again;
// until then a tap does nothing.
//
// Prefab fields: "m_btnAds" and "m_btnSkipAds" (the two faces).
class UIButtonAds : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIButtonAds";
    const char* TypeName() const override { return CLASS_NAME; }

    using Action = std::function<void()>;

    template <class V> void Reflect(V& v) {
        v("m_btnAds", m_btnAds);
        v("m_btnSkipAds", m_btnSkipAds);
    }

    // The offer's callbacks and placement, as AdsManager::ViewRewardedVideo takes them.
    void SetupAction(Action viewAdsSuccess, Action viewAdsFailure = {}, Action showAdsFailure = {},
                     bool showAdsNotAvailable = true, std::string_view placement = {});
    void ClearData();
    void OnButtonClick();
    void RefreshView(const std::any& sender = {});

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Engine::NodeRef m_btnAds;
    Engine::NodeRef m_btnSkipAds;
    Action m_viewAdsSuccess;
    Action m_viewAdsFailure;
    Action m_showAdsFailure;
    bool m_showAdsNotAvailable = true;
    std::string m_placement;
};

} // namespace Quillfen
