/*
 * Turns game happenings into analytics events and decides when they leave. The Log methods build a
 * name and parameters and end in Send, which drops the event, delivers it, or records it in the
 * store and queues its id until the remote services are ready. The queue is emptied by the ready
 * event, by OnEnable when the services came up earlier, or by the next Send, oldest first.
 * Counters, checkpoint flags and song numbers live in the preferences. At set-up the manager also
 * gives other managers the hooks through which they log.
 */
#include "game/services/analytics/TrackingManager.h"

#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "game/core/EventDispatcher.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/RemoteServicesManager.h"
#include "game/data/StorageManager.h"
#include "game/records/TrackingLogEvent.h"
#include "game/scenes/QFSceneManager.h"
#include "game/services/analytics/TrackingEventName.h"
#include "game/services/analytics/TrackingEventParameterName.h"
#include "game/services/analytics/TrackingEventParameterValue.h"

namespace Quillfen::Purrvale {
namespace {

using Name = TrackingEventParameterName;
using Param = AnalyticsParameter;

// The counters, checkpoint flags and song numbers share this one store and are told apart by their
// key texts alone, so a new key must not match an event name that is already counted.
Engine::PrefsStore& Prefs() {
    return Engine::PrefsStore::Instance();
}

// The counter under key before this call; the call counts itself.
int TakeCount(const std::string& key) {
    // An unknown key reads as 0, so the first call returns 0 and stores 1, and the second returns
    // 1 and stores 2.
    const int count = Prefs().GetInt(key, 0);
    Prefs().SetInt(key, count + 1);
    return count;
}

// One counter for each pair of event and song: "song_start" and 12 give "song_start_12". The bare
// event name is the key of GetEventAccumulatedCount, which counts over all songs.
std::string SongCounterKey(std::string_view eventName, int songID) {
    return std::string(eventName) + "_" + std::to_string(songID);
}

// Holds the number given to the song by TakeSongOrder, not a count.
std::string SongOrderKey(int songID) {
    return QFPrefsDefine::PLAY_SONG_WITH_ORDER_ + std::to_string(songID);
}

// The live manager of that kind, or null: tracking hands its hooks to the managers there
// are and makes none of its own. A manager that a later component of the managers prefab
// carries is already live, so the order of the prefab's components does not matter.
template <class T> T* LiveManager() {
    // A manager whose node is waiting to be destroyed is passed over, so that no hook is set on
    // one that is about to go.
    std::vector<T*> found;
    for (Engine::Scene* scene : {Engine::SceneManager::KeepAliveScene(), Engine::SceneManager::ActiveScene()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            scene->Root(i)->GetComponentsInChildren(found);
    for (T* manager : found)
        if (!manager->GetNode()->IsPendingDestroy())
            return manager;
    return nullptr;
}

// The texts taken in pairs as text parameters; an odd last text has no value and is left out.
AnalyticsParameters TextPairs(const std::vector<std::string>& texts) {
    AnalyticsParameters parameters;
    // The two extra places are for the connection and the count that LogEventAccumulated adds:
    // four texts make two pairs, with room for four parameters.
    parameters.reserve(texts.size() / 2 + 2);
    // Testing i + 1 keeps both reads inside the vector: with five texts the pairs start at 0 and
    // 2, and the text at 4 is left out. With no texts the loop does not run.
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
        parameters.push_back(Param::Text(texts[i], texts[i + 1]));
    return parameters;
}

} // namespace

// Set-up and delivery.

void TrackingManager::InitSingleton() {
    // The service comes first, since both the pending ids and the hooks set below rely on it.
    m_analytics = std::make_unique<AnalyticsService>(Engine::DataFolder::Path(), CollectorURL);
    // What an earlier launch logged but never delivered waits first, in the order logged.
    for (std::int64_t id : m_analytics->PendingEvents())
        m_queueActionAnalytics.push_back([this, id] { m_analytics->Deliver(id); });
    // Connected after the old events are queued, so what the callers log through their hooks lines
    // up behind them.
    ConnectCallers();
}

void TrackingManager::ConnectCallers() {
    // Each hook goes through Instance, so a caller never holds on to a tracking manager that
    // has gone.
    RemoteServicesManager::SetAnalyticsServices(
        {[] { return Instance()->CheckAnalyticsDependencies(); }, {}});
    // A manager that is not there is skipped, here and below, and gets no hook from this call.
    if (auto* profile = LiveManager<ProfileManager>())
        profile->Tracking = {
            // The hooks are given by position, earning first and spending second. Both lambdas
            // take the same argument types, so swapping them would log income as spending without
            // a type error.
            [](std::string_view currencyName, int value, std::string_view source, int level) {
                Instance()->LogVirtualCurrencyEarn(currencyName, value, source, level);
            },
            [](std::string_view currencyName, int value, std::string_view itemName, int level) {
                Instance()->LogVirtualCurrencySpend(currencyName, value, itemName, level);
            }};
    const TrackingLogEvent logEvent = [](std::string_view eventName, std::string_view parameterName,
                                         std::string_view value) {
        // An empty parameter name means an event without parameters; the value is then ignored.
        if (parameterName.empty())
            Instance()->LogEvent(eventName);
        else
            Instance()->LogEvent(eventName, parameterName, value);
    };
    if (auto* game = LiveManager<GameManager>())
        game->LogEvent = logEvent;
    if (auto* storage = LiveManager<StorageManager>())
        storage->LogEvent = logEvent;
    if (auto* scenes = LiveManager<QFSceneManager>())
        scenes->SetCurrentScreen = [](std::string_view screenName) {
            Instance()->SetCurrentScreen(screenName);
        };
}

void TrackingManager::OnEnable() {
    // A second copy of the manager must not listen, or the ready event would reach it as well as
    // the real one.
    if (!IsSingletonInstance())
        return;
    EventDispatcher::Instance()->RegisterListener(
        QFEventID::RemoteServicesInitSuccess,
        EventCallback::Bind<&TrackingManager::OnRemoteServicesInitSuccess>(this));
    // The services may have become ready while this manager was not listening.
    if (RemoteServicesManager::IsInitSuccess)
        RunQueuedActions();
}

void TrackingManager::OnDisable() {
    if (!IsSingletonInstance())
        return;
    // Names the same event, method and object as the registration in OnEnable; the two calls have
    // to be changed together.
    EventDispatcher::Instance()->RemoveListener(
        QFEventID::RemoteServicesInitSuccess,
        EventCallback::Bind<&TrackingManager::OnRemoteServicesInitSuccess>(this));
}

void TrackingManager::OnRemoteServicesInitSuccess() {
    RunQueuedActions();
}

// Delivers what is waiting, oldest first, until the queue is empty. It does not look at whether
// the services are ready: its callers call it only once they are.
void TrackingManager::RunQueuedActions() {
    // Muted, what is waiting waits for a launch that logs.
    if (m_muted)
        return;
    while (!m_queueActionAnalytics.empty()) {
        // Taken out of the queue before it runs, so an action that leads back here finds the queue
        // without itself and is not run twice.
        std::function<void()> action = std::move(m_queueActionAnalytics.front());
        m_queueActionAnalytics.pop_front();
        action();
    }
}

// The one gate for events. While muted or during a replay the event is dropped for good: it is
// neither recorded nor queued.
void TrackingManager::Send(std::string_view eventName, const AnalyticsParameters& parameters) {
    if (m_muted || GameManager::Instance()->Replay)
        return;
    if (RemoteServicesManager::IsInitSuccess) {
        // Anything still waiting goes first, so events leave in the order they were logged.
        RunQueuedActions();
        m_analytics->LogEvent(eventName, parameters);
        return;
    }
    // The event is written to the store at once and only its id waits in memory. If the run ends
    // before delivery, InitSingleton of a later launch queues it again from PendingEvents.
    const std::int64_t id = m_analytics->Record(eventName, parameters);
    m_queueActionAnalytics.push_back([this, id] { m_analytics->Deliver(id); });
}

// Generic logging.

void TrackingManager::LogEvent(std::string_view eventName) {
    Send(eventName, {});
}

void TrackingManager::LogEvent(std::string_view eventName, std::string_view parameterName,
                               std::string_view parameterValue) {
    Send(eventName, {Param::Text(parameterName, parameterValue)});
}

void TrackingManager::LogEvent(std::string_view eventName, std::string_view parameterName,
                               double parameterValue) {
    Send(eventName, {Param::Double(parameterName, parameterValue)});
}

// With a single value and no parameter name, the value goes under "id".
void TrackingManager::LogEvent(std::string_view eventName, std::string_view parameterValue) {
    LogEvent(eventName, Name::ID, parameterValue);
}

// Takes names and values in turn: {"a", "1", "b", "2"} becomes a = "1" and b = "2".
void TrackingManager::LogEvent(std::string_view eventName, const std::vector<std::string>& parametersString) {
    Send(eventName, TextPairs(parametersString));
}

void TrackingManager::LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    Send(eventName, parameters);
}

void TrackingManager::LogEventAccumulated(std::string_view eventName,
                                          const std::vector<std::string>& eventParams) {
    // An odd list is refused whole, where LogEvent would only leave out the last text. The test
    // stands before the count is taken, so a refused call does not raise the counter.
    if (eventParams.size() % 2 != 0)
        return;
    AnalyticsParameters parameters = TextPairs(eventParams);
    parameters.push_back(Param::Text(Name::CONNECTION, GetConnectStatus()));
    parameters.push_back(Param::Integer(Name::ACCUMULATED_COUNT, GetEventAccumulatedCount(eventName)));
    Send(eventName, parameters);
}

// Specialised logging.

void TrackingManager::LogAdImpression(std::string_view adPlatform, std::string_view adSource,
                                      std::string_view adUnitName, std::string_view adFormat, double revenue,
                                      std::string_view revenueCurrency) {
    // Built once and sent under two names, so both events carry the same figures.
    const AnalyticsParameters parameters = {
        Param::Text(Name::AD_PLATFORM, adPlatform),  Param::Text(Name::AD_SOURCE, adSource),
        Param::Text(Name::AD_UNIT_NAME, adUnitName), Param::Text(Name::AD_FORMAT, adFormat),
        Param::Double(Name::VALUE, revenue),         Param::Text(Name::CURRENCY, revenueCurrency)};
    Send(TrackingEventName::QF_AD_IMPRESSION, parameters);
    Send(TrackingEventName::AD_IMPRESSION, parameters);
}

// Sends each checkpoint from 0 to MAX_CHECKPOINT, both included, once. The event name is also the
// key of the flag: index 7 sets "checkpoint_07" to 1, and later calls with 7 stop there.
void TrackingManager::LogCheckpoint(int index) {
    if (index < 0 || index > MAX_CHECKPOINT)
        return;
    const std::string eventName = TrackingEventName::Checkpoint(index);
    if (Prefs().GetInt(eventName, 0) != 0)
        return;
    Prefs().SetInt(eventName, 1);
    LogEvent(eventName);
}

// Unlike LogCheckpoint, this keeps no flag, so calling it twice with the same day and checkpoint
// logs the event twice.
void TrackingManager::LogLTVCheckPoint(int day, double checkpoint) {
    LogEvent(TrackingEventName::LTVCheckpoint(day, checkpoint));
}

void TrackingManager::LogAdsRewarded(std::string_view placement) {
    LogEvent(TrackingEventName::ViewAdsTo(placement));
}

// The parameters are those of LogVirtualCurrencySpend except for the third, which tells where the
// currency came from instead of what it bought.
void TrackingManager::LogVirtualCurrencyEarn(std::string_view currencyName, int value,
                                             std::string_view source, int level) {
    Send(TrackingEventName::EARN_VIRTUAL_CURRENCY,
         {Param::Text(Name::VIRTUAL_CURRENCY_NAME, currencyName), Param::Integer(Name::VALUE, value),
          Param::Text(Name::SOURCE, source), Param::Integer(Name::LEVEL, level)});
}

void TrackingManager::LogVirtualCurrencySpend(std::string_view currencyName, int value,
                                              std::string_view itemName, int level) {
    Send(TrackingEventName::SPEND_VIRTUAL_CURRENCY,
         {Param::Text(Name::VIRTUAL_CURRENCY_NAME, currencyName), Param::Integer(Name::VALUE, value),
          Param::Text(Name::ITEM_NAME, itemName), Param::Integer(Name::LEVEL, level)});
}

// Songs.

void TrackingManager::LogSongStart(const SongDataModel& songData, std::string_view songPlayType,
                                   std::string_view songMode) {
    // Kept for the completed, fail and end events, whose callers do not pass them. A song has to
    // be started through here first, or those events would carry the values of the song before.
    m_songPlayType = songPlayType;
    m_songMode = songMode.empty() ? DEFAULT_SONG_MODE : songMode;
    // Must come before LogSongInformation, which asks for the song's number too. Asked first, it
    // would take the new number itself, and LogSongOrder would find the song already known and
    // send nothing.
    LogSongOrder(songData);
    LogSongInformation(TrackingEventName::SONG_START, songData, m_songPlayType, m_songMode);
}

void TrackingManager::LogSongCompleted(const SongDataModel& songData) {
    LogSongInformation(TrackingEventName::SONG_COMPLETED, songData, m_songPlayType, m_songMode);
}

void TrackingManager::LogSongFail(const SongDataModel& songData, int songPercent, int lastNoteID,
                                  std::string_view reason) {
    LogSongInformation(TrackingEventName::SONG_FAIL, songData, m_songPlayType, m_songMode, songPercent,
                       lastNoteID, reason);
}

void TrackingManager::LogSongEnd(const SongDataModel& songData, int songPercent, int lastNoteID,
                                 std::string_view reason) {
    LogSongInformation(TrackingEventName::SONG_END, songData, m_songPlayType, m_songMode, songPercent,
                       lastNoteID, reason);
}

// Gives a song its place in the order in which songs first asked for one, and keeps it. If the
// highest number so far is 4, a new song gets 5 and IsNew is true; later calls return 5 with IsNew
// false.
TrackingManager::SongOrder TrackingManager::TakeSongOrder(int songID) {
    const std::string key = SongOrderKey(songID);
    const int stored = Prefs().GetInt(key, 0);
    if (stored != 0)
        return {stored, false};
    // Numbers start at 1, which leaves 0 free to mean "none yet" in the test above.
    const int order = Prefs().GetInt(QFPrefsDefine::MAX_INDEX_OF_SONG, 0) + 1;
    Prefs().SetInt(QFPrefsDefine::MAX_INDEX_OF_SONG, order);
    Prefs().SetInt(key, order);
    return {order, true};
}

void TrackingManager::LogSongOrder(const SongDataModel& songData) {
    const SongOrder order = TakeSongOrder(songData.ID);
    // A song past MAX_ORDER_EVENT_SONG still keeps its number for the song_order parameter; only
    // this event is left out.
    if (!order.IsNew || order.Order > MAX_ORDER_EVENT_SONG)
        return;
    LogEvent(TrackingEventName::PlaySongWithOrder(order.Order), Name::SONG_NAME, songData.SongNameDownload);
}

// Not a plain read: a song without a number is given one here, and LogSongOrder will then no
// longer see it as new.
int TrackingManager::GetSongOrder(int songID) {
    return TakeSongOrder(songID).Order;
}

void TrackingManager::LogSongEvent(std::string_view eventName, const SongDataModel& songData,
                                   MusicGameID gameID) {
    // Counted under the event name alone, so the count runs over all songs, unlike the per-song
    // counts of LogSongInformation.
    LogEventAccumulated(eventName, {Name::SONG_NAME, songData.SongNameDownload, Name::SONG_MODE,
                                    std::string(MusicGameIDName(gameID))});
}

void TrackingManager::LogSongInformation(std::string_view eventName, const SongDataModel& songData,
                                         std::string_view playType, std::string_view songMode) {
    // The form for start and completed events. The connection and count are taken now, so an event
    // that waits in the queue still shows the state at the time it was logged.
    Send(eventName,
         {Param::Text(Name::SONG_NAME, songData.SongNameDownload), Param::Text(Name::SONG_MODE, songMode),
          Param::Text(Name::SONG_UNLOCK_TYPE, songData.UnlockTypeName()),
          Param::Text(Name::SONG_PLAY_TYPE, playType),
          Param::Integer(Name::SONG_ORDER, GetSongOrder(songData.ID)),
          Param::Text(Name::CONNECTION, GetConnectStatus()),
          Param::Integer(Name::ACCUMULATED_COUNT, TakeCount(SongCounterKey(eventName, songData.ID)))});
}

void TrackingManager::LogSongInformation(std::string_view eventName, const SongDataModel& songData,
                                         std::string_view playType, std::string_view songMode,
                                         int songProgress, int songLastNote, std::string_view reason) {
    // The form for fail and end events, with progress, last note and reason added. Values in
    // braces are evaluated from left to right, so the order number is settled before the counter
    // is raised.
    Send(eventName,
         {Param::Text(Name::SONG_NAME, songData.SongNameDownload),
          Param::Text(Name::SONG_UNLOCK_TYPE, songData.UnlockTypeName()),
          Param::Text(Name::SONG_PLAY_TYPE, playType), Param::Text(Name::SONG_MODE, songMode),
          Param::Integer(Name::SONG_ORDER, GetSongOrder(songData.ID)),
          Param::Integer(Name::SONG_PROGRESS, songProgress),
          Param::Integer(Name::SONG_LAST_NOTE, songLastNote), Param::Text(Name::DIE_REASON, reason),
          Param::Text(Name::CONNECTION, GetConnectStatus()),
          Param::Integer(Name::ACCUMULATED_COUNT, TakeCount(SongCounterKey(eventName, songData.ID)))});
}

// Other events.

void TrackingManager::LogTutorial(std::string_view eventName) {
    // The numbers are turned into text because this list form of LogEvent makes text parameters
    // only.
    LogEvent(eventName, {Name::DAY_PLAYED, std::to_string(ProfileManager::Instance()->CountDayPlayGame()),
                         TrackingEventName::LEVEL_START,
                         std::to_string(Prefs().GetInt(TrackingEventName::SONG_START, 0))});
}

void TrackingManager::LogStarCollect(int starCollect, MusicGameID gameID, std::string_view songName) {
    // The star count goes as text, whereas the currency events send their value as an integer;
    // LogStarSpend does the same.
    Send(TrackingEventName::STAR_COLLECTED,
         {Param::Text(Name::VALUE, std::to_string(starCollect)), Param::Text(Name::SONG_NAME, songName),
          Param::Text(Name::SONG_MODE, MusicGameIDName(gameID))});
}

void TrackingManager::LogStarSpend(int starSpend) {
    Send(TrackingEventName::STAR_SPEND, {Param::Text(Name::VALUE, std::to_string(starSpend))});
}

void TrackingManager::LogPassDecorateMap(int level, int map) {
    // Joins both numbers in one id, with three ids to a level: level 2 and map 1 give 1 + 3 * 2 =
    // 7. Ids stay distinct only while map keeps to three consecutive values.
    Send(TrackingEventName::DECORATE_PASS_MAP, {Param::Text(Name::ID, std::to_string(map + 3 * level))});
}

void TrackingManager::LogBoosterEarn(std::string_view boosterName, int value, std::string_view source,
                                     int level) {
    Send(TrackingEventName::BOOSTER_EARN,
         {Param::Text(Name::ID, boosterName), Param::Integer(Name::VALUE, value),
          Param::Text(Name::SOURCE, source), Param::Integer(Name::LEVEL, level)});
}

void TrackingManager::LogBoosterSpend(std::string_view boosterName) {
    // There may be no current song; the song name is then sent as an empty text.
    const std::optional<SongDataModel>& song = GameManager::Instance()->CurrentSong;
    Send(TrackingEventName::BOOSTER_SPEND,
         {Param::Text(TrackingEventName::BOOSTER_NAME, boosterName),
          Param::Text(Name::SONG_NAME, song ? song->SongNameDownload : "")});
}

// Queries.

const char* TrackingManager::GetConnectStatus() {
    return Engine::Reachability::IsReachable() ? TrackingEventParameterValue::ONLINE
                                               : TrackingEventParameterValue::OFFLINE;
}

// Asking raises the counter, so call it once for each event that is logged.
int TrackingManager::GetEventAccumulatedCount(std::string_view eventName) {
    return TakeCount(std::string(eventName));
}

void TrackingManager::SetCurrentScreen(std::string_view screenName) {
    // Goes straight to the remote services, not through Send, so a screen name is neither recorded
    // nor queued here.
    RemoteServicesManager::Instance()->SetCurrentScreen(screenName);
}

} // namespace Quillfen::Purrvale
