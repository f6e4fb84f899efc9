#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "game/records/AchievementRecords.h"
#include "game/services/achievements/Operator.h"

namespace Quillfen::Purrvale {

class AchievementManager;

// One goal: unlocked once every one of its conditions holds. Its record (held by the
// manager) carries the claim and unlock flags.
class Achievement {
  public:
    // Registers the record's conditions through the manager's shared operators, unless the
    // record is unlocked already. A condition the manager cannot make (its counter does not
    // exist, or its target is not positive) ends the registration: the goal then has fewer
    // conditions than it needs and never unlocks.
    Achievement(AchievementManager& manager, AchievementDataModel& data);
    ~Achievement();
    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;

    const AchievementDataModel& Data() const { return *m_data; }
    AchievementDataModel& Data() { return *m_data; }
    const std::string& DisplayName() const { return m_data->Title; }
    const std::string& ID() const { return m_data->ID; }
    const std::string& Description() const { return m_data->Description; }
    bool IsUnlocked() const { return m_data->IsUnlocked; }
    int NumOperatorCompleted() const { return m_operatorCompleted; }

    // 0..1: each condition weighs the same, a condition not yet met by its counter's share
    // of the target.
    float Progress() const;
    // "3/5": the counters against the targets, summed over the conditions; nothing for a
    // goal without registered conditions.
    std::optional<std::string> ProgressString() const;
    // Locks and unclaims the goal and resets each condition and its counter.
    void Reset();

    Engine::Signal<Achievement&> OnAchievementCompleted;

  private:
    struct Condition {
        Operator* Shared = nullptr;
        Engine::Signal<Operator&>::Token Done = 0;
    };

    void Attach(Operator& shared);
    void TryUnlock();

    AchievementDataModel* m_data;
    std::vector<Condition> m_operatorsDic;
    int m_totalOperator = 0;
    int m_operatorCompleted = 0;
};

} // namespace Quillfen::Purrvale
