#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/ICurrencyAnimate.h"

namespace Quillfen::Purrvale::UI {

// A purchase: the price tag pops, then a flying effect leaves it along a curve for `target`
// while the bar counts down by the amount paid; the callback runs when the effect lands.
// Callers pass the amount paid as a positive number. Without the flight's parts (curve,
// effect) the count still runs and the callback follows the pop.
//
// Prefab fields: "m_animateTxt" (a CurrencyAnimateTxt), "m_uiMove" (a UIMoveCurve),
// "m_scaleObject", "m_effectMove" (a UIEffectMove), "m_curveDirection" (its sign picks the
// curve's side), "m_endScaleValue" (the effect's scale on arrival).
class CurrencyAnimateMove : public Engine::Behaviour, public ICurrencyAnimate {
  public:
    static constexpr const char* CLASS_NAME = "CurrencyAnimateMove";
    static constexpr float SCALE_UP = 1.2f;
    static constexpr float SCALE_UP_DURATION = 0.12f;
    static constexpr float SCALE_DOWN_DURATION = 0.5f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_animateTxt", m_animateTxt);
        v("m_uiMove", m_uiMove);
        v("m_scaleObject", m_scaleObject);
        v("m_effectMove", m_effectMove);
        v("m_curveDirection", m_curveDirection);
        v("m_endScaleValue", m_endScaleValue);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void Execute(CurrencyType type, int amount, std::function<void()> onChangeFinished = {},
                 Engine::Node* target = nullptr) override;

  protected:
    void Start() override;

  private:
    void Fly(CurrencyType type, int amount, std::function<void()> onChangeFinished, Engine::NodeRef target);

    Engine::NodeRef m_animateTxt;
    Engine::NodeRef m_uiMove;
    Engine::NodeRef m_scaleObject;
    Engine::NodeRef m_effectMove;
    int m_curveDirection = 1;
    float m_endScaleValue = 1;
};

} // namespace Quillfen::Purrvale::UI
