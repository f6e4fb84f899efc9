#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

namespace Quillfen::Purrvale::UI {

// Tidies the top of a board when it starts: the board keeps the size its layout gives it,
// the filler kept for a top safe area is hidden, and so is the strip kept for a banner
// while the remote settings say banners are not shown.
//
// Prefab fields: "m_isAutoResize", "m_topSafeArea" (optional), "m_topAd" (nodes).
class UIBannerAutoResize : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIBannerAutoResize";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_isAutoResize", m_isAutoResize);
        v("m_topSafeArea", m_topSafeArea);
        v("m_topAd", m_topAd);
    }

  protected:
    void Start() override;

  private:
    bool m_isAutoResize = true;
    Engine::NodeRef m_topSafeArea;
    Engine::NodeRef m_topAd;
};

} // namespace Quillfen::Purrvale::UI
