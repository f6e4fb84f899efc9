#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/core/SingletonMono.h"
#include "game/services/analytics/IMMPBridge.h"

namespace Quillfen {

// The game's way to the attribution service: level starts, rewarded-video steps and ad
// revenue. Every call is dropped until the manager has set up its bridge, and an event
// whose name is empty is dropped too, so an event token the game has not configured
// sends nothing.
class QF_MMPManager : public SingletonMono<QF_MMPManager> {
  public:
    static constexpr const char* CLASS_NAME = "QF_MMPManager";

    // The attribution service's tokens for this game's events, set with the managers
    // prefab; empty sends nothing.
    std::string EventRewardedShow;
    std::string EventLevelStart;
    std::string EventLevelFail;
    std::string EventLevelCompleted;

    template <class V> void Reflect(V& v) {
        v("EventRewardedShow", EventRewardedShow);
        v("EventLevelStart", EventLevelStart);
        v("EventLevelFail", EventLevelFail);
        v("EventLevelCompleted", EventLevelCompleted);
    }

    // Static, for the ad revenue callback, which need not know whether the manager exists.
    static void LogAdRevenue(std::string_view monetizationNetwork, double eventRevenue,
                             std::string_view revenueCurrency);
    void LogEvent(std::string_view eventName, const IMMPBridge::EventValues& eventValues = {});
    void LogEventLevel(std::string_view eventName, int level);
    void LogEventLevelStart(int level) { LogEventLevel(EventLevelStart, level); }
    void LogEventLevelFail(int level) { LogEventLevel(EventLevelFail, level); }
    void LogEventLevelCompleted(int level) { LogEventLevel(EventLevelCompleted, level); }
    void LogEventTutorialComplete(std::string_view tutorialID);
    void LogEventLevelAchieved(std::string_view level, std::string_view score);

  protected:
    void InitSingleton() override;
    void OnDestroy() override;

  private:
    static inline std::unique_ptr<IMMPBridge> m_mmpBridge;
    static inline bool m_isNotInit = true;
};

} // namespace Quillfen
