#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"

namespace Engine {
class RigRenderer;
}

namespace Quillfen::Purrvale::Mewtune {

// Drives the cat's rig animations on track 0. Before play the cat cycles through its start
// idles, one loop each; once play starts it idles, eats (a short bite or a looping long
// eat with its own ending), and cries with a tear overlay after a miss. A finished bite or
// end of a long eat falls back to the idle.
//
// Prefab fields: "m_anim" and "m_tear" (@references to the nodes of the cat's rig and of
// the tear overlay's rig), and the animation names: "m_startGameIdleAnims" (a list),
// "m_idle", "m_eat", "m_eatLong", "m_endEatLong", "m_cry", and "m_cry2" for the tears.
class CatAnim final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "CatAnim";
    const char* TypeName() const override { return CLASS_NAME; }

    // How long a long eat holds off the idle, and how much earlier than the end of a bite
    // the idle may take over.
    static constexpr float EAT_LONG_IDLE_DELAY = 3.0f;
    static constexpr float IDLE_LEAD_TIME = 0.3f;

    template <class V> void Reflect(V& v) {
        v("m_anim", m_animNode);
        v("m_tear", m_tearNode);
        v("m_startGameIdleAnims", m_startGameIdleAnims);
        v("m_idle", m_idle);
        v("m_eat", m_eat);
        v("m_eatLong", m_eatLong);
        v("m_endEatLong", m_endEatLong);
        v("m_cry", m_cry);
        v("m_cry2", m_cry2);
    }

    // Play has started: from now on the cat idles between bites. Only the first call acts.
    void StartGame();
    // A bite: the long eat loops until EndEatAnim, a short one plays once.
    void PlayEatAnim(bool isLongTile);
    // Ends a long eat with its closing animation; after a short bite it does nothing.
    void EndEatAnim();
    // The cat cries over a miss, tears and all.
    void PlayCryAnim();
    // Back to the idle, tears hidden, as after a continue.
    void PlayIdleAnim();

    bool IsStartedGame() const { return m_isStartedGame; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void PlayNextStartIdle();
    void OnAnimationCompleted(const std::string& animation);
    void ShowTears(bool shown);
    // Plays `animation` on the cat; the idle may come back `idleLead` seconds before its end.
    void PlayOnce(const std::string& animation);

    Engine::NodeRef m_animNode;
    Engine::NodeRef m_tearNode;
    std::vector<std::string> m_startGameIdleAnims;
    std::string m_idle;
    std::string m_eat;
    std::string m_eatLong;
    std::string m_endEatLong;
    std::string m_cry;
    std::string m_cry2;

    Engine::RigRenderer* m_anim = nullptr;
    Engine::RigRenderer* m_tear = nullptr;
    Engine::Signal<const std::string&>::Token m_completedToken = 0;
    bool m_isStartedGame = false;
    int m_startGameIdleAnimIndex = -1;
    bool m_isPlaying = false;
    bool m_isEatingLong = false;
    double m_nextTimePlayIdleAnim = 0;
};

} // namespace Quillfen::Purrvale::Mewtune
