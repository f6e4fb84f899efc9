#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class Camera;
class RenderDevice;
class Scene;
class SpriteRenderer;
class WorldDrawItem;

// The world pass: gathers the live sprite renderers of the active and keep-alive scenes,
// orders them by sorting order and then hierarchy order, and draws them with the camera.
// The extra items that draw this frame go in by their sorting order too, each over the
// sprites of its order, in the order given. Its vectors are kept between frames, so a warm
// frame allocates nothing.
class SpriteDrawList {
  public:
    void Draw(RenderDevice& device, const Camera& camera, std::span<const WorldDrawItem* const> items = {});

  private:
    struct Entry {
        int SortingOrder;
        // Hierarchy index of a sprite; the items come after every sprite, in order.
        std::uint32_t Sequence;
        // One of the two.
        const SpriteRenderer* Renderer;
        const WorldDrawItem* Item;
    };
    void Gather(const Scene* scene);

    std::vector<SpriteRenderer*> m_found;
    std::vector<Entry> m_entries;
};

} // namespace Engine
