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
class Sprite {
  public:
    // Null when the texture is null. The meta is sanitised for the texture.
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture> texture,
                                                const SpriteMeta& meta = {});
    // The loader Resources uses for ".png" files: null, with the reason in `error`, when the
    // image does not load; a bad sidecar only loses its placement (see SpriteMeta).
    static std::shared_ptr<const Sprite> Load(const std::filesystem::path& file, std::string_view path,
                                              std::string& error);

    const Texture& GetTexture() const { return *m_texture; }
    const std::shared_ptr<Texture>& TexturePtr() const { return m_texture; }
    RectInt Region() const { return *m_meta.Region; }
    float PixelsPerUnit() const { return m_meta.PixelsPerUnit; }
    Vec2 Pivot() const { return m_meta.Pivot; }
    const SpriteBorder& Border() const { return m_meta.Border; }

    // Size in world units at scale 1: the region in pixels over pixels per unit.
    Vec2 Size() const;
    // The sprite's rectangle in world units around its pivot (y up), at scale 1.
    RectF LocalRect() const;

  private:
    Sprite(std::shared_ptr<Texture> texture, const SpriteMeta& sanitisedMeta);

    std::shared_ptr<Texture> m_texture;
    SpriteMeta m_meta;
};

} // namespace Engine
