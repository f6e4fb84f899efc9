/*
 * Runs one tab button for an owner that holds the selection. Init comes first, since it stores the
 * index and callback, connects the click and finds the nodes that Setup and SetTabPos move; the
 * owner then restyles the tab through those two. A click goes back to the owner as the tab's index
 * and changes nothing on the tab itself.
 */
#include "game/ui/UI_ButtonTab.h"

#include <utility>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UI_ButtonTab::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Button>(m_button, "m_button", "Button", context);
    CheckReferencedComponent<Engine::Text>(m_txtTabName, "m_txtTabName", "Text", context);
}

void UI_ButtonTab::Init(int indexTab, std::function<void(int)> onBtnTab) {
    m_indexTab = indexTab;
    m_onBtnTab = std::move(onBtnTab);
    // A shop set up again keeps its tabs; the click is connected once.
    if (!m_isWired) {
        if (auto* button = ReferencedComponent<Engine::Button>(m_button)) {
            // The handler reads the members when clicked, so a later Init can replace index and
            // callback without connecting again.
            button->OnClick().Connect([this] { OnClickTab(); });
            // Set only once a button was found, so a failed attempt can be repeated by the next
            // Init.
            m_isWired = true;
        }
    }
    m_rectTab = m_button.Get();
    m_txtRect = m_txtTabName.Get();
}

void UI_ButtonTab::Setup(std::shared_ptr<const Engine::Sprite> spr, Engine::Color txtColor,
                         Engine::Vec2 txtPos, std::string_view tabName) {
    if (auto* image = ReferencedComponent<Engine::Image>(m_button)) {
        image->SetSprite(std::move(spr));
        // The native size comes from the sprite, so with a null one the image keeps its size.
        if (image->GetSprite())
            image->SetNativeSize();
    }
    if (auto* text = ReferencedComponent<Engine::Text>(m_txtTabName)) {
        text->SetColor(txtColor);
        if (!tabName.empty())
            text->SetText(std::string(tabName));
    }
    if (Engine::Node* label = m_txtRect.Get())
        Engine::RectTransform::Require(*label).SetAnchoredPosition(txtPos);
}

void UI_ButtonTab::SetTabPos(float y) {
    if (Engine::Node* tab = m_rectTab.Get()) {
        auto& rect = Engine::RectTransform::Require(*tab);
        rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
    }
}

void UI_ButtonTab::OnClickTab() {
    // The sound plays even when the owner gave no callback.
    SoundManager::Instance()->PlayButtonSound();
    if (m_onBtnTab)
        m_onBtnTab(m_indexTab);
}

} // namespace Quillfen::Purrvale::UI
