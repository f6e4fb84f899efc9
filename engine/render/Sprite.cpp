#include "engine/render/Sprite.h"

#include "engine/render/TextureCache.h"

namespace Engine {

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const SpriteMeta& meta) {
    if (!texture)
        return nullptr;
    const SpriteMeta sanitised = meta.Sanitised(texture->Width(), texture->Height());
    return std::shared_ptr<const Sprite>(new Sprite(std::move(texture), sanitised));
}

std::shared_ptr<const Sprite> Sprite::Load(const std::filesystem::path& file, std::string_view,
                                           std::string& error) {
    std::shared_ptr<Texture> texture = TextureCache::Load(file, &error);
    return texture ? Create(std::move(texture), SpriteMeta::ReadSidecar(file)) : nullptr;
}

Sprite::Sprite(std::shared_ptr<Texture> texture, const SpriteMeta& sanitisedMeta)
    : m_texture(std::move(texture)), m_meta(sanitisedMeta) {}

Vec2 Sprite::Size() const {
    const RectInt r = Region();
    return {r.W / m_meta.PixelsPerUnit, r.H / m_meta.PixelsPerUnit};
}

RectF Sprite::LocalRect() const {
    const Vec2 size = Size();
    return {-m_meta.Pivot.x * size.x, -m_meta.Pivot.y * size.y, size.x, size.y};
}

} // namespace Engine
