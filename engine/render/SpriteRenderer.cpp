/*
 * Ties a sprite to a node: the sprite comes from a prefab's path, a path set in code or a ready
 * object, and Draw turns it into one quad for the device.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Node.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

void SpriteRenderer::OnPrefabLoaded(ComponentLoadContext& context) {
    m_sprite = context.Load<Sprite>(m_spritePath, "sprite");
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    m_sprite = std::move(sprite);
    // A sprite handed over directly need not match the old path, so the path is dropped.
    m_spritePath.clear();
}

void SpriteRenderer::SetSpritePath(std::string resourcePath) {
    m_spritePath = std::move(resourcePath);
    m_sprite = m_spritePath.empty() ? nullptr : Resources::Load<Sprite>(m_spritePath);
}

Vec2 SpriteRenderer::WorldSize() const {
    if (!m_sprite)
        return {};
    const Vec2 size = m_sprite->Size();
    const Vec2 scale = GetNode() ? GetNode()->LossyScale() : Vec2{1, 1};
    return {size.x * scale.x, size.y * scale.y};
}

void SpriteRenderer::Draw(RenderDevice& device, const Affine2& worldToScreen) const {
    if (!m_sprite)
        return;
    Quad quad;
    quad.Image = &m_sprite->GetTexture();
    quad.Region = m_sprite->TextureRegion();
    // Applied right to left: the sprite's local rectangle goes to world space, then to the screen.
    quad.ToScreen = worldToScreen * GetNode()->WorldMatrix();
    quad.Rect = m_sprite->LocalRect();
    quad.Tint = m_color;
    quad.FlipX = m_flipX;
    quad.FlipY = m_flipY;
    device.DrawQuad(quad);
}

} // namespace Engine
