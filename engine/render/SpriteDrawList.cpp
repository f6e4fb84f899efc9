#include "engine/render/SpriteDrawList.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawItem.h"

namespace Engine {

void SpriteDrawList::Gather(const Scene* scene) {
    if (!scene)
        return;
    // Switched-off renderers too (the walk below skips them), so that the lists grow only when
    // renderers are made, not when more of them show than ever before.
    for (std::size_t i = 0; i < scene->RootCount(); ++i)
        scene->Root(i)->GetComponentsInChildren(m_found, true);
}

void SpriteDrawList::Draw(RenderDevice& device, const Camera& camera,
                          std::span<const WorldDrawItem* const> items) {
    // Depth-first gathering gives each renderer its hierarchy index; the keep-alive scene
    // comes after the active one.
    m_found.clear();
    Scene* active = SceneManager::ActiveScene();
    Scene* keepAlive = SceneManager::KeepAliveScene();
    Gather(active);
    if (keepAlive != active)
        Gather(keepAlive);

    m_entries.clear();
    m_entries.reserve(m_found.size() + items.size());
    for (std::size_t i = 0; i < m_found.size(); ++i) {
        const SpriteRenderer* r = m_found[i];
        if (r->IsActiveAndEnabled() && r->GetSprite())
            m_entries.push_back({r->SortingOrder(), static_cast<std::uint32_t>(i), r, nullptr});
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->DrawsInWorld())
            m_entries.push_back({items[i]->WorldSortingOrder(),
                                 static_cast<std::uint32_t>(m_found.size() + i), nullptr, items[i]});
    // The sequence makes every key unique, so the unstable sort keeps hierarchy order.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.SortingOrder != b.SortingOrder ? a.SortingOrder < b.SortingOrder : a.Sequence < b.Sequence;
    });

    const Affine2 worldToScreen = camera.WorldToScreenMatrix();
    for (const Entry& e : m_entries) {
        if (e.Renderer)
            e.Renderer->Draw(device, worldToScreen);
        else
            e.Item->DrawInWorld(device);
    }
}

} // namespace Engine
