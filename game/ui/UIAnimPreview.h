#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class RigRenderer;
}

namespace Quillfen::Purrvale::UI {

// An animated rig on a card or a popup (a cat in the shop): it wears the skin it is given and
// plays its idle animations one after another, each looped until it completes a loop. With
// fewer than two names the rig keeps the animation it was made with.
//
// Prefab fields: "m_anim" (a node with a RigRenderer), "m_idleAnims" (animation names).
class UIAnimPreview : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIAnimPreview";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_anim", m_anim);
        v("m_idleAnims", m_idleAnims);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Puts the skin on the rig in its set-up look at once.
    virtual void ChangeSkin(std::string_view skinName);
    // Tints the rig.
    virtual void ChangeColor(Engine::Color newColor);

    const std::vector<std::string>& IdleAnims() const { return m_idleAnims; }
    Engine::RigRenderer* Anim() const;

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void PutSkin(Engine::RigRenderer& rig, std::string_view skinName);

    std::vector<std::string> m_idleAnims;

  private:
    void PlayNextAnim();

    Engine::NodeRef m_anim;
    int m_idleAnimIndex = -1;
    // The next name plays in the frame after a completion, outside the rig's own notice.
    bool m_playNext = false;
    Engine::Signal<const std::string&>::Token m_completedToken = 0;
};

} // namespace Quillfen::Purrvale::UI
