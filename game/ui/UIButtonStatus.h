#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class Sprite;
}

namespace Quillfen::Purrvale::UI {

class UISwitchToggle;

// A settings row: an icon that shows the setting's state beside its sliding switch. The
// icon changes when the knob has arrived.
//
// Prefab fields: "m_imgIcon" (a node with an Image), "m_sprOn", "m_sprOff" (icon sprite
// paths), "m_toggle" (a node with a UISwitchToggle).
class UIButtonStatus : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIButtonStatus";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_imgIcon", m_imgIcon);
        v("m_sprOn", m_sprOnPath);
        v("m_sprOff", m_sprOffPath);
        v("m_toggle", m_toggle);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void Setup(bool isOn, std::function<void()> onChangedValue);
    void OnChangedStatus(bool isOn);

    UISwitchToggle* Toggle() const;

  private:
    Engine::NodeRef m_imgIcon;
    std::string m_sprOnPath;
    std::string m_sprOffPath;
    std::shared_ptr<const Engine::Sprite> m_sprOn;
    std::shared_ptr<const Engine::Sprite> m_sprOff;
    Engine::NodeRef m_toggle;
};

} // namespace Quillfen::Purrvale::UI
