#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SingletonMono.h"
#include "game/records/MusicGameID.h"
#include "game/records/SongDataModel.h"
#include "game/services/analytics/AnalyticsParameter.h"
#include "game/services/analytics/AnalyticsService.h"

namespace Quillfen::Purrvale {

// Every analytics event of the game goes through here. Events logged before the analytics
// service is ready wait, in the order logged, and go out once it is; each is already in the
// install's event store while it waits, so an event logged in a launch that ends before the
// service gets ready goes out in a later launch. On top of plain logging it adds the
// standard parameters (connection, per-install counters, song order) and offers one
// operation per recurring kind of event. Main thread only: other threads go through the
// main-thread dispatcher.
class TrackingManager : public SingletonMono<TrackingManager> {
  public:
    static constexpr const char* CLASS_NAME = "TrackingManager";
    // Songs beyond this order number still get an order, but no order event.
    static constexpr int MAX_ORDER_EVENT_SONG = 50;
    // Checkpoints beyond this index are not tracked.
    static constexpr int MAX_CHECKPOINT = 20;
    // The song mode of a run whose caller named none.
    static constexpr const char* DEFAULT_SONG_MODE = "normal";

    // The collector that events are uploaded to before they count as delivered; empty (the
    // default) keeps them on this device. Set with the managers prefab.
    std::string CollectorURL;

    template <class V> void Reflect(V& v) { v("CollectorURL", CollectorURL); }

    // Generic logging. Text pairs (name, value, name, value …) become text parameters; an
    // odd last text is ignored.
    // While muted, and while a replay plays, nothing is logged, and while muted nothing waiting
    // is delivered either: a replay logs nothing, and a process started to play one back
    // starts muted.
    void SetMuted(bool muted) { m_muted = muted; }

    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, std::string_view parameterName,
                  std::string_view parameterValue);
    void LogEvent(std::string_view eventName, std::string_view parameterName, double parameterValue);
    // One text parameter named "id".
    void LogEvent(std::string_view eventName, std::string_view parameterValue);
    void LogEvent(std::string_view eventName, const std::vector<std::string>& parametersString);
    void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters);
    // The pairs, then "connection" and "accumulated_count" (how many times this event was
    // logged before). An odd number of texts sends nothing and counts nothing.
    void LogEventAccumulated(std::string_view eventName, const std::vector<std::string>& eventParams);

    // Ad revenue of one impression, sent as "qf_ad_impression" and then "ad_impression".
    void LogAdImpression(std::string_view adPlatform, std::string_view adSource, std::string_view adUnitName,
                         std::string_view adFormat, double revenue, std::string_view revenueCurrency);
    // Once per install for each index up to MAX_CHECKPOINT.
    void LogCheckpoint(int index);
    void LogLTVCheckPoint(int day, double checkpoint);
    void LogAdsRewarded(std::string_view placement);
    void LogVirtualCurrencyEarn(std::string_view currencyName, int value, std::string_view source, int level);
    void LogVirtualCurrencySpend(std::string_view currencyName, int value, std::string_view itemName,
                                 int level);

    // Song runs, always of the game manager's current song. The play type and mode given at
    // the start are those of the run's later completed, fail and end events.
    void LogSongStart(const SongDataModel& songData, std::string_view songPlayType,
                      std::string_view songMode);
    void LogSongCompleted(const SongDataModel& songData);
    void LogSongFail(const SongDataModel& songData, int songPercent, int lastNoteID, std::string_view reason);
    void LogSongEnd(const SongDataModel& songData, int songPercent, int lastNoteID, std::string_view reason);
    // Gives the song the next order number the first time it is played, and sends
    // "y_play_song_with_order_<order>" for the first MAX_ORDER_EVENT_SONG songs.
    void LogSongOrder(const SongDataModel& songData);
    // An accumulated event with the song's name and the game mode's name.
    void LogSongEvent(std::string_view eventName, const SongDataModel& songData, MusicGameID gameID);

    void LogTutorial(std::string_view eventName);
    void LogStarCollect(int starCollect, MusicGameID gameID, std::string_view songName);
    void LogStarSpend(int starSpend);
    void LogPassDecorateMap(int level, int map);
    void LogBoosterEarn(std::string_view boosterName, int value, std::string_view source, int level);
    // With the name of the song being played.
    void LogBoosterSpend(std::string_view boosterName);

    // "online" while the device has any network connection, else "offline".
    static const char* GetConnectStatus();
    // How many times the event was counted before, counting this call.
    static int GetEventAccumulatedCount(std::string_view eventName);
    // The song's order number, given now (without an order event) if it has none yet.
    static int GetSongOrder(int songID);
    void SetCurrentScreen(std::string_view screenName);

    // The analytics service's dependency check, which the remote services run before they
    // report ready.
    bool CheckAnalyticsDependencies() const { return m_analytics->CheckDependencies(); }

  protected:
    void InitSingleton() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct SongOrder {
        int Order = 0;
        bool IsNew = false;
    };

    // The short song information event: name, mode, unlock type, play type, order,
    // connection and how many times this event was logged for this song before.
    void LogSongInformation(std::string_view eventName, const SongDataModel& songData,
                            std::string_view playType, std::string_view songMode);
    // The long form, with how far the run got, its last note and why it ended.
    void LogSongInformation(std::string_view eventName, const SongDataModel& songData,
                            std::string_view playType, std::string_view songMode, int songProgress,
                            int songLastNote, std::string_view reason);
    // Sends now when the service is ready, else records the event and queues its delivery.
    void Send(std::string_view eventName, const AnalyticsParameters& parameters);
    void RunQueuedActions();
    void OnRemoteServicesInitSuccess();
    void ConnectCallers();
    static SongOrder TakeSongOrder(int songID);

    std::unique_ptr<AnalyticsService> m_analytics;
    std::deque<std::function<void()>> m_queueActionAnalytics;
    bool m_muted = false;
    std::string m_songPlayType;
    std::string m_songMode = DEFAULT_SONG_MODE;
};

} // namespace Quillfen::Purrvale
