#pragma once
#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace Quillfen::Purrvale::UI {

// A navigation entry whose label is revealed through a mask: its layout box has a minimum
// size, and the mask's size can be set or animated to show more or less of the label. The
// engine has no layout groups, so the minimum size is the layout box's own size.
//
// Prefab fields: "m_layout", "m_txtMask" (nodes with a RectTransform).
class UINavigationView : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UINavigationView";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_layout", m_layout);
        v("m_txtMask", m_txtMask);
    }

    void SetView(float minWidth, float minHeight, Engine::Vec2 sizeDelta);
    void SetMinWidth(float minWidth);
    void SetMinHeight(float minHeight);
    // Animates the mask to `sizeDelta` over `duration` seconds (at once for 0 or less).
    void SetSizeDelta(Engine::Vec2 sizeDelta, float duration);
    Engine::Vec2 SizeDelta() const;

  protected:
    void OnDisable() override;

  private:
    Engine::NodeRef m_layout;
    Engine::NodeRef m_txtMask;
    Engine::Tween m_maskTween;
};

} // namespace Quillfen::Purrvale::UI
