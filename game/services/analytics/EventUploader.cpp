#include "game/services/analytics/EventUploader.h"

#include <cstdio>
#include <utility>

#include "engine/core/Json.h"

namespace Quillfen::Purrvale {
namespace {

// RFC 3986: everything but the unreserved characters is percent-encoded, so no part of an
// event can end the query parameter or start another.
std::string PercentEncoded(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
            continue;
        }
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", c);
        encoded += escape;
    }
    return encoded;
}

std::string EventJson(const EventStore::StoredEvent& event) {
    // A parameter list that does not read (the store is a file anyone can edit) goes as
    // its text, so the collector still sees what was stored.
    std::optional<Engine::Json> parameters = Engine::ParseJson(event.ParametersJson);
    Engine::Json json = {{"id", event.Id},
                         {"name", event.Name},
                         {"parameters", parameters ? *parameters : Engine::Json(event.ParametersJson)},
                         {"time_utc", event.TimeUtc},
                         {"time_ms", event.TimeMs},
                         {"session_id", event.SessionId}};
    return Engine::DumpJson(json);
}

} // namespace

EventUploader::EventUploader(std::string collectorUrl, std::function<void(std::int64_t id)> onUploaded)
    : m_collectorUrl(std::move(collectorUrl)), m_onUploaded(std::move(onUploaded)) {}

std::string EventUploader::RequestUrl(const std::string& collectorUrl, const EventStore::StoredEvent& event) {
    const char separator = collectorUrl.find('?') == std::string::npos ? '?' : '&';
    return collectorUrl + separator + QUERY_PARAMETER + "=" + PercentEncoded(EventJson(event));
}

void EventUploader::Upload(EventStore::StoredEvent event) {
    m_waiting.push_back(std::move(event));
    SendNext();
}

void EventUploader::SendNext() {
    if (m_sending || m_waiting.empty())
        return;
    m_sending = true;
    Engine::HttpRequest request;
    request.Url = RequestUrl(m_collectorUrl, m_waiting.front());
    request.OnComplete = [this](const Engine::HttpResult& result) { OnSent(result); };
    m_http.Get(std::move(request));
}

void EventUploader::OnSent(const Engine::HttpResult& result) {
    m_sending = false;
    if (result.Outcome != Engine::HttpOutcome::Success)
        return;
    const std::int64_t id = m_waiting.front().Id;
    m_waiting.pop_front();
    if (m_onUploaded)
        m_onUploaded(id);
    SendNext();
}

} // namespace Quillfen::Purrvale
