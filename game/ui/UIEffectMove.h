#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::UI {

// The one flying effect of a currency flight: reset to its start before every flight, shown
// with its particles while it flies, and put away after it lands, the whole effect a little
// later than its visible part so the particles can finish.
//
// Prefab fields: "m_startPos" (where flights start; its own place when unset), "m_content" (the
// visible part), "m_fx" (a node with a ParticleEffect; optional).
class UIEffectMove : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIEffectMove";
    // Seconds between hiding the content and hiding the whole effect.
    static constexpr double DISABLE_DELAY = 2.0;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_startPos", m_startPos);
        v("m_content", m_content);
        v("m_fx", m_fx);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Takes the start position, once.
    void Init();
    // Back at the start, content at scale 1 and shown, particles stopped, no pending hide.
    void ResetPos();
    void Active(bool isActive);
    void DisableContent();

    Engine::Node* trans() const { return m_trans.Get(); }
    Engine::Node* content() const { return m_content.Get(); }

  private:
    Engine::Routine HideLater();
    void StopParticles();

    Engine::NodeRef m_startPos;
    Engine::NodeRef m_content;
    Engine::NodeRef m_fx;
    Engine::NodeRef m_trans;
    Engine::Vec3 m_originalPos{};
    bool m_isInitialized = false;
    Engine::RoutineHandle m_hideRoutine;
};

} // namespace Quillfen::Purrvale::UI
