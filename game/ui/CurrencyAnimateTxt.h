#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/ICurrencyAnimate.h"

namespace Quillfen::Purrvale::UI {

// Counts a currency bar's number to the profile's value in a quarter of a second: from the
// value before the change, in at most ten even steps, then the exact value, which takes up
// what the division left over. A change of one or less shows at once.
//
// A type the bar does not show, or no bar, shows nothing; the callback still runs, so a caller
// waiting on it never hangs.
//
// Prefab field: "m_userInfo" (a node with a UIUserInformation).
class CurrencyAnimateTxt : public Engine::Behaviour, public ICurrencyAnimate {
  public:
    static constexpr const char* CLASS_NAME = "CurrencyAnimateTxt";
    static constexpr int LOOP_COUNT = 10;
    static constexpr float CHANGE_TXT_SPEEED = 0.25f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { v("m_userInfo", m_userInfo); }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // How a change of `amount` is counted: Count steps of Step each, StepTime seconds apart.
    // A change of one or less has no steps.
    struct CountSteps {
        int Count = 0;
        int Step = 0;
        float StepTime = 0;
    };
    static CountSteps StepsFor(int amount);

    // `target` is ignored.
    void Execute(CurrencyType type, int amount, std::function<void()> onChangeFinished = {},
                 Engine::Node* target = nullptr) override;

  private:
    Engine::Routine Count(CurrencyType type, int from, CountSteps steps,
                          std::function<void()> onChangeFinished);
    // Shows the profile's value and runs the callback.
    void Finish(CurrencyType type, const std::function<void()>& onChangeFinished) const;

    Engine::NodeRef m_userInfo;
};

} // namespace Quillfen::Purrvale::UI
