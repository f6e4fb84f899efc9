#include "engine/ui/Image.h"

#include "engine/io/ComponentLoadContext.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Image::OnPrefabLoaded(ComponentLoadContext& context) {
    m_sprite = context.Load<Sprite>(m_spritePath, "sprite");
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    // Clearing the path matters when the sprite is null: Draw would take a leftover path for a
    // failed load and show nothing instead of the solid rectangle.
    m_sprite = std::move(sprite);
    m_spritePath.clear();
}

void Image::SetSpritePath(std::string resourcePath) {
    m_spritePath = std::move(resourcePath);
    m_sprite = m_spritePath.empty() ? nullptr : Resources::Load<Sprite>(m_spritePath);
}

Vec2 Image::NativeSize() const {
    if (!m_sprite)
        return {};
    const RectInt region = m_sprite->Region();
    const float unitsPerPixel = REFERENCE_PIXELS_PER_UNIT / m_sprite->PixelsPerUnit();
    return {region.W * unitsPerPixel, region.H * unitsPerPixel};
}

void Image::SetNativeSize() {
    if (m_sprite && GetRectTransform())
        GetRectTransform()->SetSize(NativeSize());
}

RectF Image::DrawnRect(const RectF& rect) const {
    if (!m_preserveAspect || !m_sprite || m_type == ImageType::Sliced || rect.Empty())
        return rect;
    const Vec2 native = NativeSize();
    const float scale = std::min(rect.W / native.x, rect.H / native.y);
    const Vec2 size{native.x * scale, native.y * scale};
    // The spare room goes to either side in the proportion of the pivot, so a centred
    // pivot centres the image.
    const Vec2 pivot = GetRectTransform() ? GetRectTransform()->Pivot() : Vec2{0.5f, 0.5f};
    return {rect.X + (rect.W - size.x) * pivot.x, rect.Y + (rect.H - size.y) * pivot.y, size.x, size.y};
}

void Image::Draw(RenderDevice& device, const GraphicDrawContext& context) {
    // A sprite that was asked for but did not load shows nothing rather than a block.
    if (!m_sprite && !m_spritePath.empty())
        return;
    Quad quad;
    if (m_sprite) {
        quad.Image = &m_sprite->GetTexture();
        quad.Region = m_sprite->TextureRegion();
    }
    quad.ToScreen = context.ToScreen;
    quad.Rect = DrawnRect(context.Rect);
    quad.Tint = DrawColor(context.Alpha);
    switch (m_type) {
    case ImageType::Simple:
        device.DrawQuad(quad);
        break;
    case ImageType::Sliced:
        if (m_sprite)
            // The border is kept at its reference size: texture pixels are fewer at a lower density.
            device.DrawSliced(quad, m_sprite->TextureBorder(),
                              REFERENCE_PIXELS_PER_UNIT / m_sprite->PixelsPerUnit() /
                                  m_sprite->TextureScale().x);
        else
            device.DrawQuad(quad);
        break;
    case ImageType::Filled:
        device.DrawFilled(quad, m_fillMethod, m_fillOrigin, m_fillAmount, m_fillClockwise);
        break;
    }
}

} // namespace Engine
