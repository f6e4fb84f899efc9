#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class Sprite;
}

namespace Quillfen::Purrvale::Mewtune {

// Shows a theme the chest gave: the theme's preview background.
//
// Prefab field: "m_imgPreviewBG" (a node with an Image).
class MT_RewardThemeView final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_RewardThemeView";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { v("m_imgPreviewBG", m_imgPreviewBG); }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // A reveal: the preview, the view at rest in its chest.
    void ShowReward(std::shared_ptr<const Engine::Sprite> previewBG);
    // The best-prize display: the preview only.
    void ShowRewardOnly(std::shared_ptr<const Engine::Sprite> previewBG);

  private:
    Engine::NodeRef m_imgPreviewBG;
};

} // namespace Quillfen::Purrvale::Mewtune
