/*
 * Writes the text it is given into the label, unless the node or its Text is absent.
 */
#include "game/services/ads/UIButtonAdsMultiView.h"

#include "engine/ui/Text.h"

namespace Quillfen {

void UIButtonAdsMultiView::UpdateAdsViewed(std::string_view value) {
    Engine::Node* node = m_txtAdsViewed.Get();
    if (auto* text = node ? node->GetComponent<Engine::Text>() : nullptr)
        text->SetText(value);
}

} // namespace Quillfen
