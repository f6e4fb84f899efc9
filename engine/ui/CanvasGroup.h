#pragma once
#include "engine/anim/Fadeable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class RectTransform;

// Settings for a node and everything under it: the alpha multiplies the alpha of every
// graphic below (groups inside groups multiply); a group that is not interactable makes the
// controls below ignore the pointer while still catching it; one that does not block
// raycasts lets the pointer through everything below to what lies underneath. Prefab
// fields: "alpha", "interactable", "blocksRaycasts". The animator's fade steps fade the alpha.
class CanvasGroup final : public Behaviour, public Fadeable {
  public:
    template <class V> void Reflect(V& v) {
        v("alpha", m_alpha);
        v("interactable", m_interactable);
        v("blocksRaycasts", m_blocksRaycasts);
    }
    const char* TypeName() const override { return "CanvasGroup"; }

    float Alpha() const override { return m_alpha; }
    void SetAlpha(float alpha) override { m_alpha = Clamp01(alpha); }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    RectTransform* m_rect = nullptr;
};

} // namespace Engine
