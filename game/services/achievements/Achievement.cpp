/*
 * Ties one goal's record to the shared operators that judge its conditions. The constructor
 * subscribes to them, a completion signal leads to a recount in TryUnlock, and a full count sets
 * the record's flag and then emits OnAchievementCompleted. The operators belong to the manager and
 * must outlive the goal, whose destructor disconnects from them.
 */
#include "game/services/achievements/Achievement.h"

#include <algorithm>

#include "game/services/achievements/AchievementManager.h"

namespace Quillfen::Purrvale {

Achievement::Achievement(AchievementManager& manager, AchievementDataModel& data) : m_data(&data) {
    if (data.IsUnlocked || data.ListConditions.empty())
        return;
    // Counted from the record, before registration: with 3 conditions of which the second is
    // refused, 1 registers and the count can never reach 3.
    m_totalOperator = static_cast<int>(data.ListConditions.size());
    for (OperatorModel& condition : data.ListConditions) {
        Operator* shared = manager.AddOperator(condition);
        if (!shared)
            break;
        Attach(*shared);
    }
}

Achievement::~Achievement() {
    for (const Condition& condition : m_operatorsDic)
        if (condition.Done)
            condition.Shared->OnOperatorDone.Disconnect(condition.Done);
}

void Achievement::Attach(Operator& shared) {
    // A solo-use condition tells only the first goal that registered it. Losing a condition
    // needs no handler: an unlocked goal stays unlocked until it is reset.
    Condition condition{&shared};
    if (!shared.IsSoloUse() || shared.OnOperatorDone.Empty())
        condition.Done = shared.OnOperatorDone.Connect([this](Operator&) { TryUnlock(); });
    m_operatorsDic.push_back(condition);
}

void Achievement::TryUnlock() {
    // Recounted in full instead of adding one, because a condition met earlier may have been lost
    // since.
    m_operatorCompleted =
        static_cast<int>(std::count_if(m_operatorsDic.begin(), m_operatorsDic.end(),
                                       [](const Condition& c) { return c.Shared->IsCompleted(); }));
    if (m_operatorCompleted != m_totalOperator)
        return;
    m_data->IsUnlocked = true;
    OnAchievementCompleted.Emit(*this);
}

float Achievement::Progress() const {
    if (m_totalOperator == 0)
        return 0.0f;
    // With two conditions, one met and one at 1 of 4, the result is 0.5 + 0.5 * 0.25 = 0.625. The
    // division by the target relies on AddOperator refusing targets below 1.
    const float share = 1.0f / static_cast<float>(m_totalOperator);
    float progress = 0.0f;
    for (const Condition& condition : m_operatorsDic) {
        const Operator& shared = *condition.Shared;
        progress += shared.IsCompleted() ? share
                                         : share * static_cast<float>(shared.CurrentValue()) /
                                               static_cast<float>(shared.TargetValue());
    }
    return std::clamp(progress, 0.0f, 1.0f);
}

std::optional<std::string> Achievement::ProgressString() const {
    if (m_operatorsDic.empty())
        return std::nullopt;
    long long current = 0, target = 0;
    for (const Condition& condition : m_operatorsDic) {
        current += condition.Shared->CurrentValue();
        target += condition.Shared->TargetValue();
    }
    return std::to_string(std::min(current, target)) + "/" + std::to_string(target);
}

// Operators are shared, so another goal with the same condition loses that progress too.
void Achievement::Reset() {
    m_data->IsUnlocked = false;
    m_data->IsClaimed = false;
    for (const Condition& condition : m_operatorsDic)
        condition.Shared->Reset();
}

} // namespace Quillfen::Purrvale
