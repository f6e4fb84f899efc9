#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::Mewtune {

// Shows a skin the chest gave: the cat wearing it.
//
// Prefab field: "m_anim" (a node with a UICatAnimPreview).
class MT_RewardSkinView final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_RewardSkinView";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { v("m_anim", m_anim); }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Dresses the cat in the skin of that rig name, the view at rest in its chest.
    void ShowReward(std::string_view skinName);

    // Puts the skin on a cat preview at once.
    static void DressCat(const Engine::NodeRef& cat, std::string_view skinName);

  private:
    Engine::NodeRef m_anim;
};

} // namespace Quillfen::Purrvale::Mewtune
