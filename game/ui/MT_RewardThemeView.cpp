/*
 * Shows a theme's preview sprite, alone or as a reveal. ShowReward hands the sprite to
 * ShowRewardOnly and then resets the view's own position and scale, so the two differ only in
 * layout.
 */
#include "game/ui/MT_RewardThemeView.h"

#include <utility>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_RewardThemeView::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::CheckReferencedComponent<Engine::Image>(m_imgPreviewBG, "m_imgPreviewBG", "Image", context);
}

void MT_RewardThemeView::ShowReward(std::shared_ptr<const Engine::Sprite> previewBG) {
    ShowRewardOnly(std::move(previewBG));
    Engine::RectTransform::Require(*GetNode()).SetAnchoredPosition({0, 0});
    GetNode()->SetLocalScale(Engine::Vec3::One());
}

void MT_RewardThemeView::ShowRewardOnly(std::shared_ptr<const Engine::Sprite> previewBG) {
    // When no Image is found, the sprite is dropped and the view stays as it was.
    if (auto* image = UI::ReferencedComponent<Engine::Image>(m_imgPreviewBG))
        image->SetSprite(std::move(previewBG));
}

} // namespace Quillfen::Purrvale::Mewtune
