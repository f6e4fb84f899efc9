#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace Quillfen::Purrvale::Mewtune {

// Keeps the praise texts that pop up over the play field clear of the HUD at the top. Each
// text keeps its scene place where that is clear; on a screen shape where it would reach up
// into the score, the song bar or the key bar (a 3:4 tablet, where the canvases scale by
// width and the HUD comes down the screen), it is lowered until its top is `m_gap` canvas
// units below the lowest of them. The HUD elements are measured with everything drawn under
// them, so the stars standing out of the song bar count too. Placed again whenever the
// screen's size or its safe area changes (the HUD comes down below a notch).
//
// Prefab fields: "m_texts" (@references to the praise texts' nodes, each with a
// RectTransform), "m_keepClearOf" (@references to the HUD elements) and "m_gap".
class PraisePlacement final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "PraisePlacement";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_texts", m_texts);
        v("m_keepClearOf", m_keepClearOf);
        v("m_gap", m_gap);
    }

    // Places the texts for the screen as it is now.
    void Place();
    // The lowest bottom edge of the HUD elements on screen, in pixels from the top; 0 when
    // none is laid out.
    float HudBottom() const;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    std::vector<Engine::NodeRef> m_texts;
    std::vector<Engine::NodeRef> m_keepClearOf;
    float m_gap = 20;
    // The texts' scene places, which every placing starts from.
    std::vector<Engine::Vec2> m_scenePositions;
    bool m_started = false;
    int m_placedForWidth = 0;
    int m_placedForHeight = 0;
    int m_placedForSafeTop = 0;
};

} // namespace Quillfen::Purrvale::Mewtune
