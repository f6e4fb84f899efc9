#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "game/records/AchievementRecords.h"

namespace Quillfen::Purrvale {

// One achievement counter. Every set notifies, also when the value is unchanged, so the
// conditions on it are checked again.
class Property {
  public:
    explicit Property(PropertyModel data) : m_Data(std::move(data)) {}

    const std::string& ID() const { return m_Data.ID; }
    int Value() const { return m_Data.CurrentValue; }
    void SetValue(int value) {
        m_Data.CurrentValue = value;
        OnValueChanged.Emit(*this);
    }
    int InitialValue() const { return m_Data.InitValue; }
    AchievementTag Tag() const { return m_Data.Tag; }
    void Reset() { SetValue(m_Data.InitValue); }
    const PropertyModel& Data() const { return m_Data; }

    Engine::Signal<Property&> OnValueChanged;

  private:
    PropertyModel m_Data;
};

} // namespace Quillfen::Purrvale
