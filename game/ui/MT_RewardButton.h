#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::Mewtune {

// One chest of the reward popup's row. A tap clicks and hands the chest's place in the row to
// the popup, which decides what it reveals; once opened, the chest plays its open animation
// and takes no more taps.
//
// Prefab fields: "m_treasureAnim" (a node with a RigRenderer, the chest), "m_openAnim" (the
// rig's animation played once on opening), "m_btn" (a node with a Button).
class MT_RewardButton final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_RewardButton";
    static constexpr const char* DEFAULT_OPEN_ANIM = "open";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_treasureAnim", m_treasureAnim);
        v("m_openAnim", m_openAnim);
        v("m_btn", m_btn);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void Setup(int packIndex, std::function<void(int)> onOpenPack);
    // Plays the open animation once and stops the chest reacting to taps.
    void DisableDefaultImg();
    void OnClick();

    int PackIndex() const { return m_packIndex; }
    bool IsOpened() const { return m_isOpened; }

  protected:
    void Awake() override;

  private:
    Engine::NodeRef m_treasureAnim;
    std::string m_openAnim = DEFAULT_OPEN_ANIM;
    Engine::NodeRef m_btn;

    int m_packIndex = 0;
    std::function<void(int)> m_onOpenPack;
    bool m_isOpened = false;
};

} // namespace Quillfen::Purrvale::Mewtune
