#pragma once
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

namespace Engine {
class RectTransform;
}

namespace Quillfen::Purrvale::Mewtune {

// The key bar of the HUD: one icon per key held, up to its icons. When the cat eats a key
// the bar slides out, the new key pops in with a burst, and the bar slides back. More keys
// than icons show every icon.
//
// Prefab fields: "m_imgKeys" (@references to the key icons, in order), "m_collectFx"
// (@reference to a canvas particle effect's node), and the scene-tuned animation values
// "m_movementTargetX", "m_movementDuration", "m_scaleTarget", "m_scaleDuration",
// "m_delayDuration".
class UIKeyCollected final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIKeyCollected";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_imgKeys", m_imgKeys);
        v("m_collectFx", m_collectFx);
        v("m_movementTargetX", m_movementTargetX);
        v("m_movementDuration", m_movementDuration);
        v("m_scaleTarget", m_scaleTarget);
        v("m_scaleDuration", m_scaleDuration);
        v("m_delayDuration", m_delayDuration);
    }

    // Shows the keys held, at rest, and remembers where the bar rests.
    void SetUp(int keyCollected);
    // Announces the newest of `keyCollected` keys.
    void DisplayKeyCollected(int keyCollected);
    // A chest pack was opened with one key: the profile holds one fewer and its icon goes.
    // With no key held it does nothing.
    void DecreaseKey();

    int IconCount() const { return static_cast<int>(m_imgKeys.size()); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Engine::Node* Icon(int index) const;
    Engine::Tween SlideTo(float x) const;

    std::vector<Engine::NodeRef> m_imgKeys;
    Engine::NodeRef m_collectFx;
    float m_movementTargetX = 0;
    float m_movementDuration = 0;
    float m_scaleTarget = 1;
    float m_scaleDuration = 0;
    float m_delayDuration = 0;

    Engine::RectTransform* m_myRect = nullptr;
    float m_originPosX = 0;
    Engine::Sequence m_collectSequence;
};

} // namespace Quillfen::Purrvale::Mewtune
