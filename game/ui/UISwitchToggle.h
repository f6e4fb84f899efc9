#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class Sprite;
class Toggle;
class RectTransform;
} // namespace Engine

namespace Quillfen::Purrvale::UI {

// A sliding on/off switch over the engine's toggle on the same node: the knob sits at the
// right end while on and at the left end while off, and slides across when the player flips
// it. The first callback runs as soon as the player flips it, so the setting takes effect at
// once; the second, with the new state, when the knob has arrived.
//
// Prefab fields: "m_imgCheckMark" (the knob, a node with an Image), "m_sprOn", "m_sprOff"
// (knob sprite paths).
class UISwitchToggle : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UISwitchToggle";
    static constexpr float SLIDE_SECONDS = 0.22f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_imgCheckMark", m_imgCheckMark);
        v("m_sprOn", m_sprOnPath);
        v("m_sprOff", m_sprOffPath);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Shows `on` without running either callback, then listens to the player's flips. Called
    // once per switch; a second call only shows the new state and takes the new callbacks.
    void Setup(bool on, std::function<void()> onChangedValue, std::function<void(bool)> onChangeFinished);
    // The player flipped the widget.
    void OnSwitch(bool on);

    bool IsOn() const;
    // Where the knob rests for the current state.
    Engine::Vec2 HandlePosition() const { return m_handlePosition; }

  protected:
    void OnDestroy() override;

  private:
    void ShowKnob(bool on);

    Engine::NodeRef m_imgCheckMark;
    std::string m_sprOnPath;
    std::string m_sprOffPath;
    std::shared_ptr<const Engine::Sprite> m_sprOn;
    std::shared_ptr<const Engine::Sprite> m_sprOff;

    Engine::Toggle* m_toggle = nullptr;
    Engine::RectTransform* m_rectCheckMark = nullptr;
    Engine::Vec2 m_handlePosition{};
    std::function<void()> m_onChangedValue;
    std::function<void(bool)> m_onChangeFinished;
    Engine::Signal<bool>::Token m_listening = 0;
    Engine::Tween m_slide;
};

} // namespace Quillfen::Purrvale::UI
