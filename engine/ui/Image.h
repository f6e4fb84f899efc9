#pragma once
#include <memory>
#include <string>

#include "engine/render/Quad.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class ComponentLoadContext;

// How an image covers its rectangle.
enum class ImageType {
    // The sprite stretched over the rectangle.
    Simple,
    // Nine-slice: the sprite's border keeps its size, the middle stretches.
    Sliced,
    // A part of the sprite by the fill method, origin and amount (bars, rings).
    Filled,
};

// A sprite, or without one a solid rectangle in the colour, drawn over the node's rectangle.
// Sprite pixels map to canvas units at REFERENCE_PIXELS_PER_UNIT, so a UI sprite drawn at
// 100 pixels per unit shows at one canvas unit per pixel: SetNativeSize makes the rectangle
// that size, and a sliced border keeps that size too. With preserveAspect a simple or
// filled image keeps the sprite's proportions, fitted inside the rectangle and placed by its
// pivot. A sprite path that does not load draws nothing (Resources says why, once); in a
// prefab it fails the load instead. Prefab fields: "sprite" (a resource path), "color",
// "raycastTarget", "imageType" (0 simple, 1 sliced, 2 filled), "fillMethod" (0 horizontal,
// 1 vertical, 2 radial), "fillOrigin" (0 left, 1 right, 2 bottom, 3 top), "fillAmount",
// "fillClockwise", "preserveAspect".
class Image final : public Graphic {
  public:
    static constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

    template <class V> void Reflect(V& v) {
        v("sprite", m_spritePath);
        ReflectGraphic(v);
        v("imageType", m_type);
        v("fillMethod", m_fillMethod);
        v("fillOrigin", m_fillOrigin);
        v("fillAmount", m_fillAmount);
        v("fillClockwise", m_fillClockwise);
        v("preserveAspect", m_preserveAspect);
    }
    const char* TypeName() const override { return "Image"; }
    void OnPrefabLoaded(ComponentLoadContext& context);

    const std::shared_ptr<const Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    // Loads by resource path; an empty path clears the sprite (a solid rectangle again).
    void SetSpritePath(std::string resourcePath);
    const std::string& SpritePath() const { return m_spritePath; }

    ImageType Type() const { return m_type; }
    void SetType(ImageType type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    FillOrigin GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { m_fillOrigin = origin; }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = Clamp01(amount); }
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }

    // The sprite's size in canvas units; zero without a sprite.
    Vec2 NativeSize() const;
    // Makes the rectangle the sprite's native size; nothing without a sprite.
    void SetNativeSize();

    void Draw(RenderDevice& device, const GraphicDrawContext& context) override;

  private:
    // The part of the rectangle the sprite covers.
    RectF DrawnRect(const RectF& rect) const;

    std::shared_ptr<const Sprite> m_sprite;
    std::string m_spritePath;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    FillOrigin m_fillOrigin = FillOrigin::Left;
    float m_fillAmount = 1;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
};

} // namespace Engine
