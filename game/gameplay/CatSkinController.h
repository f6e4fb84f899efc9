#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "game/cosmetics/ICatSkinView.h"

namespace Quillfen::Purrvale::Mewtune {

// Dresses the in-game cat in a skin of its rig, for the skin manager's previews and the
// applied skin alike, and remembers the skin worn so other screens can show the same cat.
//
// The cat's tail is a part of the cat's own rig, so "m_tail" normally names the same rig
// node as "m_anim"; a separate tail rig also works. Prefab fields: "m_anim", "m_tail"
// (@references to nodes with a RigRenderer).
class CatSkinController final : public Engine::Behaviour, public ICatSkinView {
  public:
    static constexpr const char* CLASS_NAME = "CatSkinController";
    const char* TypeName() const override { return CLASS_NAME; }

    // The skin the cat wore last; it outlives the scene.
    static inline std::string CurrentSkin;

    template <class V> void Reflect(V& v) {
        v("m_anim", m_anim);
        v("m_tail", m_tail);
    }

    // Shows the skin at once, in this frame; a skin the rig lacks is kept as the current one
    // but leaves the cat as it was.
    void ViewSkin(std::string_view skinName) override;

  private:
    Engine::NodeRef m_anim;
    Engine::NodeRef m_tail;
};

} // namespace Quillfen::Purrvale::Mewtune
