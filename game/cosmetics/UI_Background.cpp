/*
 * Shows the main background and fits a strip against its lower edge, stretched to suit the
 * screen's shape. ChangeThem swaps both sprites and lays the strip out at once; Update lays it out
 * again when the screen size differs from the one CalculateSizeRect last recorded.
 */
#include "game/cosmetics/UI_Background.h"

#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace Quillfen::Purrvale::Mewtune {

void UI_Background::ChangeThem(std::shared_ptr<const Engine::Sprite> mainBG,
                               std::shared_ptr<const Engine::Sprite> botBGOffset) {
    if (Engine::SpriteRenderer* main = RendererOf(m_mainBG))
        main->SetSprite(std::move(mainBG));
    Engine::SpriteRenderer* strip = RendererOf(m_botBGOffset);
    if (!strip)
        return;
    strip->SetSprite(std::move(botBGOffset));
    // A null strip sprite skips the layout, leaving the node's scale and position as they were.
    if (strip->GetSprite())
        CalculateSizeRect(static_cast<float>(strip->GetSprite()->Region().H));
}

void UI_Background::Update() {
    // The recorded size changes only in CalculateSizeRect, so after a resize with no strip sprite
    // this test keeps failing until a sprite arrives.
    if (Engine::Screen::Width() == m_sizedForWidth && Engine::Screen::Height() == m_sizedForHeight)
        return;
    const Engine::SpriteRenderer* strip = RendererOf(m_botBGOffset);
    if (strip && strip->GetSprite())
        CalculateSizeRect(static_cast<float>(strip->GetSprite()->Region().H));
}

void UI_Background::CalculateSizeRect(float botBGOffsetHeight) {
    Engine::SpriteRenderer* strip = RendererOf(m_botBGOffset);
    if (!strip || !strip->GetSprite())
        return;
    m_sizedForWidth = Engine::Screen::Width();
    m_sizedForHeight = Engine::Screen::Height();
    const Engine::Sprite& sprite = *strip->GetSprite();
    Engine::Node* node = strip->GetNode();

    Engine::Vec3 scale = node->LocalScale();
    scale.y = StripHeight(botBGOffsetHeight) / static_cast<float>(sprite.Region().H);
    node->SetLocalScale(scale);

    const Engine::RectF rect = sprite.LocalRect();
    // Puts the strip's top edge on the main background's bottom edge. With a rect of Y -2 and H 4
    // at scale 1.5, the top is 3 above the node, so a main bottom of -10 puts the node at -13.
    // Both are local positions, so the two nodes must share a parent space.
    const float topAboveNode = (rect.Y + rect.H) * scale.y;
    Engine::Vec3 position = node->LocalPosition();
    position.y = MainBottom() - topAboveNode;
    node->SetLocalPosition(position);
}

// BG_HEIGHT cancels out, leaving the height times the screen's ratio relative to 9:16. At
// 1080x1920 the factor is 1; at 1080x2400 it is 1.25, so 200 becomes 250.
float UI_Background::StripHeight(float botBGOffsetHeight) {
    const float screenWidth = static_cast<float>(Engine::Screen::Width());
    const float screenHeight = static_cast<float>(Engine::Screen::Height());
    return screenHeight * 9.0f * BG_HEIGHT / (screenWidth * 16.0f) / BG_HEIGHT * botBGOffsetHeight;
}

Engine::SpriteRenderer* UI_Background::RendererOf(const Engine::NodeRef& image) {
    Engine::Node* node = image.Get();
    return node ? node->GetComponent<Engine::SpriteRenderer>() : nullptr;
}

float UI_Background::MainBottom() const {
    Engine::SpriteRenderer* main = RendererOf(m_mainBG);
    if (!main)
        return 0;
    const Engine::Node* node = main->GetNode();
    // Without a sprite the node's own y counts as the bottom edge.
    const float bottom = main->GetSprite() ? main->GetSprite()->LocalRect().Y * node->LocalScale().y : 0;
    return node->LocalPosition().y + bottom;
}

} // namespace Quillfen::Purrvale::Mewtune
