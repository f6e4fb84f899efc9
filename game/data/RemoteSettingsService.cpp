/*
 * Gets the settings document either from a kept copy on disk or over HTTP, and makes it the active
 * values. FetchAndActivate tries the kept copy first; otherwise the HTTP result goes to Activate,
 * which maps the outcome to a status and, for a valid document, writes the kept copy and swaps in
 * the values. The kept copy holds the address, the fetch time and the document together, so a
 * later launch can judge whether it still applies. A failed fetch leaves the active values as they
 * were.
 */
#include "game/data/RemoteSettingsService.h"

#include <chrono>

#include "engine/core/FrameQueue.h"
#include "engine/core/Log.h"
#include "engine/io/SaveFile.h"

namespace Quillfen::Purrvale {
namespace {

constexpr const char* URL_KEY = "Url";
constexpr const char* FETCH_TIME_KEY = "FetchTime";
constexpr const char* DOCUMENT_KEY = "Document";

// Valid JSON with another root, such as an array or a number, is refused too, since the values are
// looked up by key.
std::optional<Engine::Json> ParseDocument(std::string_view text) {
    auto document = Engine::ParseJson(text);
    if (!document || !document->is_object())
        return std::nullopt;
    return document;
}

} // namespace

RemoteSettingsService::RemoteSettingsService(std::string url, std::filesystem::path cacheFolder,
                                             std::int64_t minimumFetchIntervalSeconds)
    : m_url(std::move(url)), m_minimumFetchIntervalSeconds(minimumFetchIntervalSeconds) {
    // The kept document is what the host serves to anyone, so it is stored plain.
    m_cache.Encryption = Engine::SaveEncryption::None;
    m_cache.Directory = std::move(cacheFolder);
}

void RemoteSettingsService::FetchAndActivate(std::function<void(FetchStatus)> onComplete) {
    // Both tests must pass: ReadKeptFetch checks the address and the shape, IsRecent the age.
    // Otherwise the host is asked.
    if (auto kept = ReadKeptFetch(); kept && IsRecent(kept->FetchTime)) {
        m_active = std::move(kept->Document);
        // Posted instead of called here, so the caller gets its answer after this method has
        // returned, as it does for a real fetch. The weak pointer is checked when the post runs,
        // because the service may be gone by then.
        Engine::FrameQueue::Post([alive = std::weak_ptr<bool>(m_alive), onComplete = std::move(onComplete)] {
            if (!alive.expired() && onComplete)
                onComplete(FetchStatus::Success);
        });
        return;
    }
    Engine::HttpRequest request;
    request.Url = m_url;
    request.MaxBytes = MAX_DOCUMENT_BYTES;
    request.OnComplete = [this, onComplete = std::move(onComplete)](const Engine::HttpResult& result) {
        const FetchStatus status = Activate(result);
        if (onComplete)
            onComplete(status);
    };
    m_http.Get(std::move(request));
}

RemoteSettingsService::FetchStatus RemoteSettingsService::Activate(const Engine::HttpResult& result) {
    // Tested before the general failure branch, so a cancelled request is not logged as a failed
    // one.
    if (result.Outcome == Engine::HttpOutcome::Aborted)
        return FetchStatus::Cancelled;
    if (result.Outcome != Engine::HttpOutcome::Success) {
        Engine::Log::Warn("remote settings not fetched: " + result.Error);
        return result.Outcome == Engine::HttpOutcome::ConnectionFailed ? FetchStatus::Unreachable
                                                                       : FetchStatus::Faulted;
    }
    auto document = ParseDocument(result.Body);
    if (!document) {
        Engine::Log::Warn("remote settings ignored: the document is not a JSON object");
        return FetchStatus::Faulted;
    }
    // Must come before the move below, which empties the document. If keeping it fails, that is
    // only logged and the fetched values still become active.
    KeepFetch(Now(), *document);
    m_active = std::move(*document);
    return FetchStatus::Success;
}

std::optional<RemoteSettingsService::KeptFetch> RemoteSettingsService::ReadKeptFetch() const {
    auto text = Engine::SaveFile::Load(CACHE_FILE, Engine::SaveFile::DEFAULT_KEY, m_cache);
    if (!text)
        return std::nullopt;
    auto kept = Engine::ParseJson(*text);
    if (!kept)
        return std::nullopt;
    // A fetch from another host (the content URL was changed) is not reused.
    const Engine::Json* url = Engine::FindMember(*kept, URL_KEY);
    const Engine::Json* time = Engine::FindMember(*kept, FETCH_TIME_KEY);
    const Engine::Json* document = Engine::FindMember(*kept, DOCUMENT_KEY);
    // One missing or mistyped member discards the whole kept fetch, which leads to a new request.
    if (!url || *url != m_url || !time || !time->is_number_integer() || !document || !document->is_object())
        return std::nullopt;
    return KeptFetch{time->get<std::int64_t>(), *document};
}

void RemoteSettingsService::KeepFetch(std::int64_t fetchTime, const Engine::Json& document) const {
    Engine::Json kept = Engine::Json::object();
    kept[URL_KEY] = m_url;
    kept[FETCH_TIME_KEY] = fetchTime;
    kept[DOCUMENT_KEY] = document;
    if (!Engine::SaveFile::Save(CACHE_FILE, Engine::SaveFile::DEFAULT_KEY, Engine::DumpJson(kept), m_cache))
        Engine::Log::Warn("the fetched remote settings could not be kept; the next launch fetches again");
}

bool RemoteSettingsService::IsRecent(std::int64_t fetchTime) const {
    // A fetch time ahead of the clock (the clock was set back) does not count as recent.
    const std::int64_t age = Now() - fetchTime;
    // With the default interval of 3600 seconds, a fetch at 10000 is reused up to 13599 (age
    // 3599); at 13600 the age is 3600 and the host is asked again. An interval of 0 turns reuse
    // off.
    return age >= 0 && age < m_minimumFetchIntervalSeconds;
}

std::int64_t RemoteSettingsService::Now() {
    using namespace std::chrono;
    // Wall-clock time, because the value is stored and compared in later launches, where a steady
    // clock's readings would have no common start.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace Quillfen::Purrvale
