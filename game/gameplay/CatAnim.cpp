/*
 * Chooses which rig animation the cat plays, from calls by the game and from the rig's completion
 * signal. Until StartGame, each completion moves on to the next start idle; afterwards a
 * completion matters only when it ends a bite. Two things then decide whether the idle may return:
 * m_isPlaying, which crying clears, and m_nextTimePlayIdleAnim, which each bite pushes forward.
 * StartGame has to come after Start, because Start clears the started flag.
 */
#include "game/gameplay/CatAnim.h"

#include "engine/anim/RigRenderer.h"
#include "engine/core/Time.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {

Engine::RigRenderer* RigOn(const Engine::NodeRef& node) {
    return node ? node->GetComponent<Engine::RigRenderer>() : nullptr;
}

} // namespace

void CatAnim::Awake() {
    m_anim = RigOn(m_animNode);
    m_tear = RigOn(m_tearNode);
}

void CatAnim::Start() {
    if (m_anim)
        m_completedToken = m_anim->Completed().Connect(
            [this](const std::string& animation) { OnAnimationCompleted(animation); });
    ShowTears(false);
    m_isStartedGame = false;
    m_startGameIdleAnimIndex = -1;
    PlayNextStartIdle();
}

void CatAnim::OnDestroy() {
    // m_anim is a raw pointer, so it is used only while the node reference still holds.
    if (m_completedToken && m_animNode)
        m_anim->Completed().Disconnect(m_completedToken);
}

void CatAnim::PlayNextStartIdle() {
    if (m_startGameIdleAnims.empty() || !m_anim)
        return;
    // The index starts at -1, so the first call plays entry 0; three idles then run 0, 1, 2, 0.
    m_startGameIdleAnimIndex = (m_startGameIdleAnimIndex + 1) % static_cast<int>(m_startGameIdleAnims.size());
    m_anim->SetAnimation(m_startGameIdleAnims[m_startGameIdleAnimIndex], true);
}

void CatAnim::OnAnimationCompleted(const std::string& animation) {
    if (!m_isStartedGame) {
        PlayNextStartIdle();
        return;
    }
    const bool biteEnded = animation == m_eat || animation == m_endEatLong;
    // A one-second bite begun at 10.0 allows the idle from 10.7. If another begins at 10.9, the
    // time moves to 11.6, and a completion reported before then leaves the newer bite playing.
    if (biteEnded && m_isPlaying && Engine::Time::TimeSinceStart() >= m_nextTimePlayIdleAnim)
        m_anim->SetAnimation(m_idle, true);
}

void CatAnim::StartGame() {
    if (m_isStartedGame)
        return;
    m_isStartedGame = true;
    m_isPlaying = true;
    if (m_anim)
        m_anim->SetAnimation(m_idle, true);
}

void CatAnim::PlayEatAnim(bool isLongTile) {
    m_isEatingLong = isLongTile;
    if (!m_anim)
        return;
    if (isLongTile) {
        m_anim->SetAnimation(m_eatLong, true);
        m_nextTimePlayIdleAnim = Engine::Time::TimeSinceStart() + EAT_LONG_IDLE_DELAY;
    } else {
        PlayOnce(m_eat);
    }
}

void CatAnim::EndEatAnim() {
    if (!m_isEatingLong)
        return;
    m_isEatingLong = false;
    if (m_anim)
        PlayOnce(m_endEatLong);
}

void CatAnim::PlayOnce(const std::string& animation) {
    m_anim->SetAnimation(animation, false);
    m_nextTimePlayIdleAnim =
        Engine::Time::TimeSinceStart() + m_anim->AnimationDuration(animation) - IDLE_LEAD_TIME;
}

void CatAnim::PlayCryAnim() {
    // Stops a late bite completion from replacing the cry with the idle; PlayIdleAnim sets it
    // again.
    m_isPlaying = false;
    ShowTears(true);
    if (m_anim)
        m_anim->SetAnimation(m_cry, true);
    if (m_tear)
        m_tear->SetAnimation(m_cry2, true);
}

void CatAnim::PlayIdleAnim() {
    m_isPlaying = true;
    ShowTears(false);
    if (m_anim)
        m_anim->SetAnimation(m_idle, true);
}

void CatAnim::ShowTears(bool shown) {
    if (Engine::Node* tears = m_tearNode.Get())
        tears->SetActive(shown);
}

} // namespace Quillfen::Purrvale::Mewtune
