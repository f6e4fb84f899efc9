#pragma once
#include "game/ui/UIAnimPreview.h"

namespace Quillfen::Purrvale::UI {

// A cat preview whose tail is a rig of its own: skin and tint go to both.
//
// Prefab fields: those of UIAnimPreview, and "m_tail" (a node with a RigRenderer; optional,
// for a cat rig that carries its tail).
class UICatAnimPreview : public UIAnimPreview {
  public:
    static constexpr const char* CLASS_NAME = "UICatAnimPreview";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIAnimPreview::Reflect(v);
        v("m_tail", m_tail);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void ChangeSkin(std::string_view skinName) override;
    void ChangeColor(Engine::Color newColor) override;

  private:
    Engine::NodeRef m_tail;
};

} // namespace Quillfen::Purrvale::UI
