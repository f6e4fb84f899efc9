/*
 * Runs the reward animation as a chain in which each stage starts the next. Awake builds a pool of
 * hidden coins; Setup stores the reward and must come before Show, which starts the Counting
 * routine. Counting steps the text up to the reward, pops it, waits and calls Burst, which sends
 * the pooled coins along their paths. Each landing reaches OnCoinArrived, and the first pulse to
 * finish starts the balance counter. Any of the stages may ask for the counter, but
 * m_isCounterStarted lets it start once per Show.
 */
#include "game/gameplay/FlyEndgameCoins.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/anim/EaseByName.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Prefab.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/records/CurrencyType.h"
#include "game/ui/CurrencyAnimateTxt.h"
#include "game/ui/MainGameUtils.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIMoveCurve.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

void ReadEase(const std::string& name, std::string_view field, Engine::Ease& ease,
              Engine::ComponentLoadContext& context) {
    // An unknown name is reported to the load context and leaves the ease at its default.
    if (const auto read = Engine::EaseByName(name))
        ease = *read;
    else
        context.Fail("field '" + std::string(field) + "': '" + name + "' is not an ease");
}

} // namespace

void FlyEndgameCoins::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    ReadEase(m_scaleUpEaseName, "m_scaleUpEase", m_scaleUpEase, context);
    ReadEase(m_scaleDownEaseName, "m_scaleDownEase", m_scaleDownEase, context);
    ReadEase(m_easeFlyName, "m_easeFly", m_easeFly, context);
    UI::CheckReferencedComponent<Engine::Text>(m_txtScore, "m_txtScore", "Text", context);
    UI::CheckReferencedComponent<Engine::ParticleEffect>(m_explosionFX, "m_explosionFX", "ParticleEffect",
                                                         context);
    UI::CheckReferencedComponent<Engine::ParticleEffect>(m_coinBurstFx, "m_coinBurstFx", "ParticleEffect",
                                                         context);
    UI::CheckReferencedComponent<UI::CurrencyAnimateTxt>(m_currencyAnimate, "m_currencyAnimate",
                                                         "CurrencyAnimateTxt", context);
}

void FlyEndgameCoins::Awake() {
    if (m_coinPref.empty())
        return;
    Engine::Node* parent = m_coinParent ? m_coinParent.Get() : GetNode();
    m_coinRewards.reserve(static_cast<std::size_t>(std::max(m_countCoinReward, 0)));
    for (int i = 0; i < m_countCoinReward; ++i) {
        std::string error;
        Engine::Node* coin = Engine::Prefab::Instantiate(m_coinPref, parent, &error);
        if (!coin) {
            Engine::Log::Error("end-game coins: " + error);
            // The remaining coins would come from the same prefab path, so one failure ends the
            // loop with one log entry. Burst works with however many coins were made.
            break;
        }
        coin->SetActive(false);
        m_coinRewards.emplace_back(coin);
    }
}

int FlyEndgameCoins::StepAmount(int coin, int loopCount) {
    // Integer division rounds down: 100 coins over 6 steps give 16 a step, while 4 over 6 give 0,
    // which is raised to 1 so that the count can finish.
    return std::max(coin / std::max(loopCount, 1), 1);
}

void FlyEndgameCoins::Setup(int score) {
    m_coin = score;
    ShowAmount(0);
}

void FlyEndgameCoins::ShowAmount(int amount) const {
    auto* text = UI::ReferencedComponent<Engine::Text>(m_txtScore);
    if (!text)
        return;
    // Room for the plus sign and the 11 characters of the longest 32-bit value. to_chars writes no
    // terminator, so the text's length comes from the end pointer.
    char digits[16] = {'+'};
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, amount).ptr;
    text->SetText(std::string_view(digits, end - digits));
}

void FlyEndgameCoins::Show() {
    // Both are per-run state: a leftover arrival count would mistime the final burst effect, and a
    // leftover flag would keep the counter from starting.
    m_arrived = 0;
    m_isCounterStarted = false;
    SoundManager::Instance()->PlaySound(SoundManager::MT_COLLECT_COINS);
    StartRoutine(Counting());
}

Engine::Routine FlyEndgameCoins::Counting() {
    const int loops = std::max(m_loopCount, 1);
    const double stepTime = m_speed / loops;
    const int step = StepAmount(m_coin, loops);
    int total = 0;
    while (true) {
        co_await Engine::WaitForSeconds(stepTime);
        total += step;
        // A reward of 100 shows 16, 32, 48, 64, 80 and 96; the next total, 112, passes the reward,
        // so the loop ends and the exact 100 is shown below. A reward of 0 ends at the first step.
        if (total >= m_coin)
            break;
        ShowAmount(total);
    }
    ShowAmount(m_coin);
    PlayEffect(m_explosionFX);
    Pop();
    // Waits out the growing half of the pop, so the coins burst as the amount is at its largest.
    co_await Engine::WaitForSeconds(m_scaleUpDuration);
    Burst();
}

void FlyEndgameCoins::Pop() {
    Engine::Node* center = m_coinCenter.Get();
    Engine::Node* popped = center ? center->Parent() : nullptr;
    if (!popped)
        return;
    Engine::Tween::Scale(popped, m_scaleUp, m_scaleUpDuration).SetEase(m_scaleUpEase);
    // The delay makes the shrink follow the growth instead of competing with it for the same
    // scale: by default 0.12 seconds up, then 0.22 down.
    Engine::Tween::Scale(popped, 1.0f, m_scaleDownDuration)
        .SetEase(m_scaleDownEase)
        .SetDelay(m_scaleUpDuration);
}

float FlyEndgameCoins::FlightDuration(Engine::Vec3 center, Engine::Vec3 burst, Engine::Vec3 target) const {
    const Engine::Node* reference = m_coinCenter ? m_coinCenter.Get() : GetNode();
    const float speed = UI::MainGameUtils::deviceWidthMultiplier() * m_flySpeed *
                        UI::UIMoveCurve::UnitsPerWorldUnit(*reference);
    // Adds the two straight legs, so a coin thrown farther flies longer at the same speed. Legs of
    // 1 and 4 units at a speed of 5 take one second; a speed of 0 or less gives 0 instead of a
    // division by zero.
    const float distance = (center - burst).Length() + (target - burst).Length();
    return speed > 0 ? distance / speed : 0.0f;
}

void FlyEndgameCoins::Burst() {
    PlayEffect(m_explosionFX);
    Engine::Node* centerNode = m_coinCenter ? m_coinCenter.Get() : GetNode();
    const Engine::Vec3 center = centerNode->WorldPosition();
    const Engine::Vec3 target = m_target ? m_target->WorldPosition() : center;
    const float scale =
        UI::MainGameUtils::deviceWidthMultiplier() * UI::UIMoveCurve::UnitsPerWorldUnit(*centerNode);
    bool anyFlies = false;
    for (std::size_t i = 0; i < m_coinRewards.size(); ++i) {
        Engine::Node* coin = m_coinRewards[i].Get();
        if (!coin)
            continue;
        // Each coin is put back at the centre before it is shown, since an earlier run leaves it
        // at the target.
        coin->SetWorldPosition(center);
        coin->SetActive(true);
        const float angle = Engine::Random::Range(0.0f, 360.0f) * std::numbers::pi_v<float> / 180.0f;
        const float radius = Engine::Random::Range(m_minExplosionRadius, m_maxExplosionRadius);
        // The sine and cosine give a unit direction, so the coin lands between the smallest and
        // largest radius from the centre, scaled to the screen.
        const Engine::Vec3 burst =
            center + Engine::Vec3(std::sin(angle), std::cos(angle), 0) * (scale * radius);
        const std::array<Engine::Vec3, 2> path = {burst, target};
        Engine::Tween::Path(coin, path, FlightDuration(center, burst, target), PATH_RESOLUTION)
            .SetEase(m_easeFly)
            .OnComplete([this, i] { OnCoinArrived(i); });
        anyFlies = true;
    }
    // Without coins to fly there is no arrival to start the counter from.
    if (!anyFlies) {
        PlayEffect(m_coinBurstFx);
        StartCounter();
    }
}

void FlyEndgameCoins::OnCoinArrived(std::size_t index) {
    if (Engine::Node* coin = m_coinRewards[index].Get())
        coin->SetActive(false);
    ++m_arrived;
    if (Engine::Node* pulse = m_targetScale.Get()) {
        // Pulses overlap when coins arrive close together; each runs to its end, so the
        // first one's end starts the counter.
        pulse->SetLocalScale(Engine::Vec3(PULSE_SCALE, PULSE_SCALE, 1));
        Engine::Tween::Scale(pulse, 1.0f, PULSE_DURATION).OnComplete([this, pulse] {
            Engine::Tween::Scale(pulse, 1.0f, PULSE_DURATION);
            StartCounter();
        });
    } else {
        StartCounter();
    }
    // Counts landings instead of testing for the last index, because random burst points give the
    // coins different flight times and they may land in any order.
    if (m_arrived == m_coinRewards.size())
        PlayEffect(m_coinBurstFx);
}

void FlyEndgameCoins::StartCounter() {
    // With ten coins there can be ten requests; those after the first must not restart the
    // counter.
    if (m_isCounterStarted)
        return;
    m_isCounterStarted = true;
    if (auto* counter = UI::ReferencedComponent<UI::CurrencyAnimateTxt>(m_currencyAnimate))
        counter->Execute(CurrencyType::Coin, m_coin);
}

void FlyEndgameCoins::PlayEffect(const Engine::NodeRef& effect) const {
    if (auto* fx = UI::ReferencedComponent<Engine::ParticleEffect>(effect))
        fx->Play();
}

} // namespace Quillfen::Purrvale::Mewtune
