#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class Sprite;
}

namespace Quillfen::Purrvale::Mewtune {

// Shows a currency reward of the chest: its icon and, when there is one, the amount.
//
// Prefab fields: "m_icon" (a node with an Image), "m_amount" (a node with a Text),
// "m_amountBack" (optional: what frames the amount, shown and hidden with it).
class MT_RewardNormalView final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_RewardNormalView";
    static constexpr float MAX_ICON_HEIGHT = 99;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_icon", m_icon);
        v("m_amount", m_amount);
        v("m_amountBack", m_amountBack);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // A reveal: the icon at the reveal's height with the amount under it, or centred alone for
    // an amount of 0; the view itself at rest in its chest.
    void ShowReward(std::shared_ptr<const Engine::Sprite> icon, int amount);
    // The best-prize display: icon and amount, the layout left as authored.
    void ShowRewardNoneResize(std::shared_ptr<const Engine::Sprite> icon, int amount);

  private:
    void SetIconAndAmount(std::shared_ptr<const Engine::Sprite> icon, int amount);

    Engine::NodeRef m_icon;
    Engine::NodeRef m_amount;
    Engine::NodeRef m_amountBack;
};

} // namespace Quillfen::Purrvale::Mewtune
