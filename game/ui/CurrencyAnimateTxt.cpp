/*
 * Execute expects the profile to hold the new value already: it works back to the old number,
 * Count shows the steps from there, and Finish shows the profile's value and runs the callback. A
 * change without steps, a missing value or bar, and a routine that cannot start go straight to
 * Finish.
 */
#include "game/ui/CurrencyAnimateTxt.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIUserInformation.h"

namespace Quillfen::Purrvale::UI {

void CurrencyAnimateTxt::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<UIUserInformation>(m_userInfo, "m_userInfo", "UIUserInformation", context);
}

CurrencyAnimateTxt::CountSteps CurrencyAnimateTxt::StepsFor(int amount) {
    // Widened to 64 bits before abs, because the smallest int has no positive counterpart in an
    // int.
    const std::int64_t size = std::abs(static_cast<std::int64_t>(amount));
    if (size <= 1)
        return {};
    CountSteps steps;
    steps.Count = static_cast<int>(std::min<std::int64_t>(size, LOOP_COUNT));
    // The division drops the remainder and keeps the sign: -37 gives ten steps of -3, 0.025 s
    // apart, and Finish covers the last -7.
    steps.Step = amount / steps.Count;
    steps.StepTime = CHANGE_TXT_SPEEED / static_cast<float>(steps.Count);
    return steps;
}

void CurrencyAnimateTxt::Execute(CurrencyType type, int amount, std::function<void()> onChangeFinished,
                                 Engine::Node*) {
    const std::optional<int> value = UIUserInformation::ProfileValue(type);
    const CountSteps steps = StepsFor(amount);
    if (!value || steps.Count == 0 || !ReferencedComponent<UIUserInformation>(m_userInfo)) {
        Finish(type, onChangeFinished);
        return;
    }
    // Undoes the change to get the starting number: a profile at 63 after an amount of -37 starts
    // from 100, and the steps show 97 down to 70.
    const int from = static_cast<int>(static_cast<std::int64_t>(*value) - amount);
    // Kept for the case the routine cannot run, since starting it takes the callback.
    std::function<void()> fallback = onChangeFinished;
    if (!StartRoutine(Count(type, from, steps, std::move(onChangeFinished))))
        Finish(type, fallback);
}

Engine::Routine CurrencyAnimateTxt::Count(CurrencyType type, int from, CountSteps steps,
                                          std::function<void()> onChangeFinished) {
    int shown = from;
    for (int i = 0; i < steps.Count; ++i) {
        shown += steps.Step;
        // Looked up at each step, since the bar may go away during a wait.
        if (auto* bar = ReferencedComponent<UIUserInformation>(m_userInfo))
            bar->DisplayValue(type, shown);
        co_await Engine::WaitForSeconds(steps.StepTime);
    }
    Finish(type, onChangeFinished);
}

void CurrencyAnimateTxt::Finish(CurrencyType type, const std::function<void()>& onChangeFinished) const {
    // Read again instead of carried over from Execute, so a profile change made during the count
    // is shown too.
    const std::optional<int> value = UIUserInformation::ProfileValue(type);
    auto* bar = ReferencedComponent<UIUserInformation>(m_userInfo);
    if (value && bar)
        bar->DisplayValue(type, *value);
    if (onChangeFinished)
        onChangeFinished();
}

} // namespace Quillfen::Purrvale::UI
