#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Quad.h"
#include "engine/render/Rect.h"
#include "engine/render/SpriteMeta.h"
#include "engine/render/Texture.h"

namespace Engine {

// A region of a texture with its placement: pixels per unit (how big it is in the world),
// a pivot (which point sits on the node's position) and a border for sliced drawing.
// Sprites are immutable and shared. As a resource a sprite is a PNG with its optional
// sidecar (SpriteMeta), loaded by path: Resources::Load<Sprite>("Mewtune/Theme/kitchen/tile").
//
// Art comes at several densities (see ART_DENSITIES): "tile.png" is the reference size and
// "tile@0.5x.png" the same image drawn at half that size. A sprite's region, border and
// pixels per unit are always in reference pixels, so it has the same size and placement
// whichever density it was loaded at; only its texture is smaller.
class Sprite {
  public:
    // The densities art is rendered at besides the reference one, as the art pipeline names
    // them: "<name>@0.5x.png".
    static constexpr float ART_DENSITIES[] = {0.5f};

    // Null when the texture is null. The meta is in reference pixels and sanitised for the
    // texture; `textureScale` is the texture's pixels per reference pixel on each axis.
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture> texture, const SpriteMeta& meta = {},
                                                Vec2 textureScale = {1, 1});
    // The loader Resources uses for ".png" files: the density variant of `file` nearest the
    // screen's scale (see DensityFor), with the sidecar of `file`. Null, with the reason in
    // `error`, when the image does not load; a bad sidecar only loses its placement (see
    // SpriteMeta).
    static std::shared_ptr<const Sprite> Load(const std::filesystem::path& file, std::string_view path,
                                              std::string& error);

    // The screen's scale against the 1080 × 1920 reference: the smaller of its two ratios.
    static float ScreenScale();
    // The density nearest `scale` (by ratio, so 0.7 goes to 0.5 and 0.75 to 1) among the
    // reference one and ART_DENSITIES.
    static float DensityFor(float scale);
    // "dir/name@0.5x.png" for "dir/name.png" at 0.5; the file itself at density 1.
    static std::filesystem::path DensityFile(const std::filesystem::path& file, float density);

    const Texture& GetTexture() const { return *m_texture; }
    const std::shared_ptr<Texture>& TexturePtr() const { return m_texture; }
    // In reference pixels.
    RectInt Region() const { return *m_meta.Region; }
    float PixelsPerUnit() const { return m_meta.PixelsPerUnit; }
    Vec2 Pivot() const { return m_meta.Pivot; }
    const SpriteBorder& Border() const { return m_meta.Border; }
    // The region and the border in the texture's own pixels, for drawing.
    RectF TextureRegion() const;
    SpriteBorder TextureBorder() const;
    // Texture pixels per reference pixel.
    Vec2 TextureScale() const { return m_textureScale; }

    // Size in world units at scale 1: the region in pixels over pixels per unit.
    Vec2 Size() const;
    // The sprite's rectangle in world units around its pivot (y up), at scale 1.
    RectF LocalRect() const;

  private:
    Sprite(std::shared_ptr<Texture> texture, const SpriteMeta& sanitisedMeta, Vec2 textureScale);

    std::shared_ptr<Texture> m_texture;
    SpriteMeta m_meta;
    Vec2 m_textureScale;
};

} // namespace Engine
