#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class RenderDevice;
class Scene;
class SpriteRenderer;

// The world pass: gathers the live sprite renderers of the active and keep-alive scenes,
// orders them by sorting order and then hierarchy order, and draws them with the camera.
// Its vectors are kept between frames, so a warm frame allocates nothing.
class SpriteDrawList {
public:
    void Draw(RenderDevice& device, const Camera& camera);

private:
    struct Entry {
        int SortingOrder;
        std::uint32_t HierarchyIndex;
        const SpriteRenderer* Renderer;
    };
    void Gather(const Scene* scene);

    std::vector<SpriteRenderer*> m_found;
    std::vector<Entry> m_entries;
};

} // namespace Engine
