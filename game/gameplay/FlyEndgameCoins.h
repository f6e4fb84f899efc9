#pragma once
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::Mewtune {

// The result screen's coin reward: the reward counts up in a few steps, pops, and bursts into
// coins that scatter and fly along curved paths to the coin counter, which pulses at each
// arrival; at the first pulse the counter starts counting up to the new balance.
//
// The count always advances by at least one coin a step, so a reward smaller than the number
// of steps still ends. Distances and speeds are world units (see UI::UIMoveCurve), scaled on
// tablets by MainGameUtils::deviceWidthMultiplier.
//
// Prefab fields (defaults in the header): "m_loopCount", "m_speed", "m_scaleUp",
// "m_scaleUpDuration", "m_scaleUpEase", "m_scaleDownDuration", "m_scaleDownEase",
// "m_countCoinReward", "m_minExplosionRadius", "m_maxExplosionRadius", "m_flySpeed",
// "m_easeFly" (eases by name); "m_coinPref" (the coin's prefab path); references
// "m_coinParent", "m_coinCenter" (where coins burst; its parent pops), "m_target" (where they
// fly), "m_targetScale" (what pulses), "m_txtScore" (a Text), "m_explosionFX", "m_coinBurstFx"
// (ParticleEffects, optional), "m_currencyAnimate" (a CurrencyAnimateTxt).
class FlyEndgameCoins : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "FlyEndgameCoins";
    static constexpr int PATH_RESOLUTION = 10;
    static constexpr float PULSE_SCALE = 1.38f;
    static constexpr float PULSE_DURATION = 0.1f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_loopCount", m_loopCount);
        v("m_speed", m_speed);
        v("m_scaleUp", m_scaleUp);
        v("m_scaleUpDuration", m_scaleUpDuration);
        v("m_scaleUpEase", m_scaleUpEaseName);
        v("m_scaleDownDuration", m_scaleDownDuration);
        v("m_scaleDownEase", m_scaleDownEaseName);
        v("m_countCoinReward", m_countCoinReward);
        v("m_minExplosionRadius", m_minExplosionRadius);
        v("m_maxExplosionRadius", m_maxExplosionRadius);
        v("m_flySpeed", m_flySpeed);
        v("m_easeFly", m_easeFlyName);
        v("m_coinPref", m_coinPref);
        v("m_coinParent", m_coinParent);
        v("m_coinCenter", m_coinCenter);
        v("m_target", m_target);
        v("m_targetScale", m_targetScale);
        v("m_txtScore", m_txtScore);
        v("m_explosionFX", m_explosionFX);
        v("m_coinBurstFx", m_coinBurstFx);
        v("m_currencyAnimate", m_currencyAnimate);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void Setup(int score);
    void Show();

    // The count's steps for a reward of `coin` over `loopCount` steps: at least one coin a
    // step, and at least one step.
    static int StepAmount(int coin, int loopCount);

    int Coin() const { return m_coin; }
    // Seconds a coin takes from the centre through `burst` to the target, at the fly speed.
    float FlightDuration(Engine::Vec3 center, Engine::Vec3 burst, Engine::Vec3 target) const;
    const std::vector<Engine::NodeRef>& CoinRewards() const { return m_coinRewards; }

  protected:
    void Awake() override;

  private:
    Engine::Routine Counting();
    void ShowAmount(int amount) const;
    void Pop();
    void Burst();
    void OnCoinArrived(std::size_t index);
    void PlayEffect(const Engine::NodeRef& effect) const;
    void StartCounter();

    int m_loopCount = 6;
    float m_speed = 0.36f;
    float m_scaleUp = 1.25f;
    float m_scaleUpDuration = 0.12f;
    std::string m_scaleUpEaseName = "OutQuad";
    float m_scaleDownDuration = 0.22f;
    std::string m_scaleDownEaseName = "InQuad";
    int m_countCoinReward = 10;
    float m_minExplosionRadius = 0.6f;
    float m_maxExplosionRadius = 1;
    float m_flySpeed = 5;
    std::string m_easeFlyName = "InSine";
    Engine::Ease m_scaleUpEase = Engine::Ease::OutQuad;
    Engine::Ease m_scaleDownEase = Engine::Ease::InQuad;
    Engine::Ease m_easeFly = Engine::Ease::InSine;

    std::string m_coinPref;
    Engine::NodeRef m_coinParent;
    Engine::NodeRef m_coinCenter;
    Engine::NodeRef m_target;
    Engine::NodeRef m_targetScale;
    Engine::NodeRef m_txtScore;
    Engine::NodeRef m_explosionFX;
    Engine::NodeRef m_coinBurstFx;
    Engine::NodeRef m_currencyAnimate;

    int m_coin = 0;
    std::vector<Engine::NodeRef> m_coinRewards;
    std::size_t m_arrived = 0;
    bool m_isCounterStarted = false;
};

} // namespace Quillfen::Purrvale::Mewtune
