#include "game/services/analytics/QF_MMPManager.h"

#include "engine/platform/DataFolder.h"
#include "game/services/analytics/MMPAttributionBridge.h"

namespace Quillfen {

void QF_MMPManager::InitSingleton() {
    m_mmpBridge = std::make_unique<MMPAttributionBridge>(Engine::DataFolder::Path());
    m_mmpBridge->Initialize();
    m_isNotInit = false;
}

void QF_MMPManager::OnDestroy() {
    // The bridge's store belongs to the data folder of the manager that made it; a manager
    // made later sets up its own.
    if (!IsSingletonInstance())
        return;
    m_isNotInit = true;
    m_mmpBridge.reset();
}

void QF_MMPManager::LogAdRevenue(std::string_view monetizationNetwork, double eventRevenue,
                                 std::string_view revenueCurrency) {
    if (m_isNotInit)
        return;
    m_mmpBridge->LogAdRevenue(monetizationNetwork, eventRevenue, revenueCurrency);
}

void QF_MMPManager::LogEvent(std::string_view eventName, const IMMPBridge::EventValues& eventValues) {
    if (m_isNotInit || eventName.empty())
        return;
    m_mmpBridge->LogEvent(eventName, eventValues);
}

void QF_MMPManager::LogEventLevel(std::string_view eventName, int level) {
    if (m_isNotInit || eventName.empty())
        return;
    m_mmpBridge->LogLevel(eventName, level);
}

// These go to the bridge whatever their arguments, but like every call not before it exists.
void QF_MMPManager::LogEventTutorialComplete(std::string_view tutorialID) {
    if (m_isNotInit)
        return;
    m_mmpBridge->LogEventTutorialComplete(tutorialID);
}

void QF_MMPManager::LogEventLevelAchieved(std::string_view level, std::string_view score) {
    if (m_isNotInit)
        return;
    m_mmpBridge->LogEventLevelAchieved(level, score);
}

} // namespace Quillfen
