#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class Sprite;
}

namespace Quillfen::Purrvale::UI {

// One tab of a tabbed board: a button whose look (sprite, label colour and offset, height)
// its owner switches between on and off, and whose click tells the owner its index.
//
// Prefab fields: "m_button" (a node with a Button and an Image), "m_txtTabName" (a node with a
// Text).
class UI_ButtonTab : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UI_ButtonTab";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_button", m_button);
        v("m_txtTabName", m_txtTabName);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Stores the index and the owner's callback (may be empty), wires the button and finds the
    // tab's and the label's rectangles.
    void Init(int indexTab, std::function<void(int)> onBtnTab);
    // The tab's look: the sprite at its native size, the label's colour and place, and the
    // label's text unless `tabName` is empty.
    void Setup(std::shared_ptr<const Engine::Sprite> spr, Engine::Color txtColor, Engine::Vec2 txtPos,
               std::string_view tabName = {});
    // Only the tab's anchored height changes.
    void SetTabPos(float y);
    void OnClickTab();

    int IndexTab() const { return m_indexTab; }

  private:
    Engine::NodeRef m_button;
    Engine::NodeRef m_txtTabName;
    Engine::NodeRef m_rectTab;
    Engine::NodeRef m_txtRect;
    int m_indexTab = 0;
    std::function<void(int)> m_onBtnTab;
    bool m_isWired = false;
};

} // namespace Quillfen::Purrvale::UI
