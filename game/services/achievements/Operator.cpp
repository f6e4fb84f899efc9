/*
 * Turns counter changes into done and undone signals, sent only when the condition flips: with
 * target 5, going 4, 5, 6 sends done once.
 */
#include "game/services/achievements/Operator.h"

namespace Quillfen::Purrvale {

Operator::Operator(OperatorModel data, Property& property)
    : m_data(std::move(data)), m_property(&property),
      m_subscription(
          property.OnValueChanged.Connect([this](Property& changed) { OnValueChanged(changed); })) {}

Operator::~Operator() {
    m_property->OnValueChanged.Disconnect(m_subscription);
}

void Operator::Reset() {
    // Undone goes out before the counter moves, so an initial value that already meets the target
    // sends done afresh.
    MarkUndone();
    m_property->Reset();
}

void Operator::OnValueChanged(const Property& property) {
    m_currentValue = property.Value();
    if (m_currentValue >= m_data.TargetValue)
        MarkDone();
    else
        MarkUndone();
}

void Operator::MarkDone() {
    if (m_isCompleted)
        return;
    // The flag changes before the signal, so listeners read the new state.
    m_isCompleted = true;
    OnOperatorDone.Emit(*this);
}

void Operator::MarkUndone() {
    if (!m_isCompleted)
        return;
    m_isCompleted = false;
    OnOperatorUndone.Emit(*this);
}

} // namespace Quillfen::Purrvale
