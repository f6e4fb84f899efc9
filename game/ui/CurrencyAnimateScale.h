#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/ICurrencyAnimate.h"

namespace Quillfen::Purrvale::UI {

// A payment: the price tag pops up, and while it settles back the bar counts down by the
// amount paid; the callback runs when it has settled (0.62 s in all). Callers pass the amount
// paid as a positive number. Without a price tag the count runs at once and the callback when
// the count ends.
//
// Prefab fields: "m_scaleObject" (what pops), "m_animateTxt" (a node with a CurrencyAnimateTxt).
class CurrencyAnimateScale : public Engine::Behaviour, public ICurrencyAnimate {
  public:
    static constexpr const char* CLASS_NAME = "CurrencyAnimateScale";
    static constexpr float SCALE_UP = 1.2f;
    static constexpr float SCALE_UP_DURATION = 0.12f;
    static constexpr float SCALE_DOWN_DURATION = 0.5f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_scaleObject", m_scaleObject);
        v("m_animateTxt", m_animateTxt);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // `target` is ignored.
    void Execute(CurrencyType type, int amount, std::function<void()> onChangeFinished = {},
                 Engine::Node* target = nullptr) override;

  private:
    void CountDown(CurrencyType type, int amount, std::function<void()> onChangeFinished) const;

    Engine::NodeRef m_scaleObject;
    Engine::NodeRef m_animateTxt;
};

} // namespace Quillfen::Purrvale::UI
