/*
 * With the flag off Start touches neither node; otherwise the filler goes regardless of the remote
 * settings, which decide only about the banner strip.
 */
#include "game/ui/UIBannerAutoResize.h"

#include "game/data/GameManager.h"

namespace Quillfen::Purrvale::UI {

void UIBannerAutoResize::Start() {
    if (!m_isAutoResize)
        return;
    if (Engine::Node* filler = m_topSafeArea.Get())
        filler->SetActive(false);
    if (Engine::Node* strip = m_topAd.Get();
        strip && GameManager::Instance()->RemoteConfigData().BannerDisableDisplay)
        strip->SetActive(false);
}

} // namespace Quillfen::Purrvale::UI
