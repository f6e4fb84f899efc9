#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/render/Sprite.h"

namespace Engine {

class RenderDevice;

// Draws a sprite at its node's world transform, in world units: the sprite's size is its
// region in pixels over its pixels per unit, times the node's world scale. World sprites
// draw by sorting order (higher on top), then in hierarchy order (depth-first order of the
// scene tree, later on top). Prefab fields: "sprite" (a resource path; one that does not
// load fails the prefab), "color", "flipX", "flipY", "sortingOrder".
class SpriteRenderer final : public Behaviour {
  public:
    template <class V> void Reflect(V& v) {
        v("sprite", m_spritePath);
        v("color", m_color);
        v("flipX", m_flipX);
        v("flipY", m_flipY);
        v("sortingOrder", m_sortingOrder);
    }
    const char* TypeName() const override { return "SpriteRenderer"; }
    void OnPrefabLoaded(ComponentLoadContext& context);

    const std::shared_ptr<const Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    // Loads by resource path; an empty path clears the sprite, and so does one that does not
    // load (Resources reports it).
    void SetSpritePath(std::string resourcePath);
    const std::string& SpritePath() const { return m_spritePath; }

    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    bool FlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool FlipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // The drawn rectangle's world size (sprite size times the node's world scale).
    Vec2 WorldSize() const;

    // Draws with the camera's world-to-screen matrix; nothing without a sprite.
    void Draw(RenderDevice& device, const Affine2& worldToScreen) const;

  private:
    std::shared_ptr<const Sprite> m_sprite;
    std::string m_spritePath;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
    int m_sortingOrder = 0;
};

} // namespace Engine
