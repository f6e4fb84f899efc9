#pragma once
#include <string_view>

#include "engine/core/Node.h"
#include "game/services/ads/UIButtonAds.h"

namespace Quillfen {

// A watch-a-video button for an unlock that takes several videos: it also shows how many of
// them the player has watched ("2/3").
//
// Prefab fields: those of UIButtonAds, and "m_txtAdsViewed" (a Text).
class UIButtonAdsMultiView : public UIButtonAds {
  public:
    static constexpr const char* CLASS_NAME = "UIButtonAdsMultiView";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIButtonAds::Reflect(v);
        v("m_txtAdsViewed", m_txtAdsViewed);
    }

    void UpdateAdsViewed(std::string_view value);

  private:
    Engine::NodeRef m_txtAdsViewed;
};

} // namespace Quillfen
