#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "game/records/AchievementRecords.h"
#include "game/services/achievements/Property.h"

namespace Quillfen::Purrvale {

// One condition, counter ≥ target, shared by every goal that has the same counter and
// target. It follows its counter and says when the condition becomes true or false.
class Operator {
  public:
    Operator(OperatorModel data, Property& property);
    ~Operator();
    Operator(const Operator&) = delete;
    Operator& operator=(const Operator&) = delete;

    const std::string& ID() const { return m_data.ID; }
    const std::string& PropertyID() const { return m_data.PropertyID; }
    int CurrentValue() const { return m_currentValue; }
    int TargetValue() const { return m_data.TargetValue; }
    bool IsSoloUse() const { return m_data.IsSoloUse; }
    bool IsCompleted() const { return m_isCompleted; }

    // Undoes the condition, then puts its counter back to its initial value (which checks
    // every condition on that counter again).
    void Reset();

    Engine::Signal<Operator&> OnOperatorDone;
    Engine::Signal<Operator&> OnOperatorUndone;

  private:
    void OnValueChanged(const Property& property);
    void MarkDone();
    void MarkUndone();

    OperatorModel m_data;
    Property* m_property;
    Engine::Signal<Property&>::Token m_subscription;
    int m_currentValue = 0;
    bool m_isCompleted = false;
};

} // namespace Quillfen::Purrvale
