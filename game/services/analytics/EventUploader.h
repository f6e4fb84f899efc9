#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/io/HttpClient.h"
#include "game/data/GameConfig.h"
#include "game/services/analytics/EventStore.h"

namespace Quillfen::Purrvale {

// Sends stored analytics events to a collector, one request at a time in the order they
// were handed over, so the collector receives them in the order they were logged. Each
// event is a GET of the collector's address with the event as JSON in the query parameter
// "event" (its row id and session id let the collector drop a repeat). A request that
// fails stops the line: the event and those behind it wait for the next Upload, and stay
// pending in the store for the next launch if none comes. Main thread only.
class EventUploader {
  public:
    static constexpr const char* QUERY_PARAMETER = "event";

    // `onUploaded` runs on the main thread for each event the collector accepted; it may
    // be empty.
    EventUploader(std::string collectorUrl, std::function<void(std::int64_t id)> onUploaded);

    void Upload(EventStore::StoredEvent event);

  private:
    // The request that sends `event` to `collectorUrl`.
    static std::string RequestUrl(const std::string& collectorUrl, const EventStore::StoredEvent& event);
    void SendNext();
    void OnSent(const Engine::HttpResult& result);

    std::string m_collectorUrl;
    std::function<void(std::int64_t id)> m_onUploaded;
    std::deque<EventStore::StoredEvent> m_waiting;
    bool m_sending = false;
    // Last, so it goes first: once it is gone no completion of ours runs.
    Engine::HttpClient m_http{{.UserAgent = GameConfig::USER_AGENT}};
};

} // namespace Quillfen::Purrvale
