#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Quillfen::Purrvale::UI {

// On the result screen: counts three-star results and, after the third, asks the player to
// rate the game, once per install and only while the profile is not rated. The question
// comes a moment after the result has appeared, and once no other popup is showing.
class RateUsPrompt : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "RateUsPrompt";
    static constexpr int THREE_STAR = 3;
    static constexpr int RESULTS_BEFORE_ASKING = 3;
    static constexpr float WAIT_STEP = 0.2f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { v("delaySeconds", DelaySeconds); }
    float DelaySeconds = 1.0f;

  protected:
    void Start() override;

  private:
    Engine::Routine AskAfterDelay();
};

} // namespace Quillfen::Purrvale::UI
