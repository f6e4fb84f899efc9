#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/io/HttpClient.h"
#include "engine/io/SaveSettings.h"
#include "game/data/GameConfig.h"
#include "game/records/GameDataFilePath.h"

namespace Quillfen::Purrvale {

// The remote-settings service: one JSON document of key → value on the content host,
// fetched over HTTP and then active as the current values. Fetches are throttled: within
// the minimum interval after a successful fetch from the same address, whose time and
// document are kept in the data folder across launches, the kept document is activated
// again without asking the host. Main thread only.
class RemoteSettingsService {
  public:
    static constexpr const char* DOCUMENT_NAME = GameDataFilePath::REMOTE_SETTINGS_DOCUMENT;
    static constexpr const char* CACHE_FILE = "remote_settings_cache";
    static constexpr std::int64_t DEFAULT_MINIMUM_FETCH_INTERVAL_SECONDS = 60 * 60;
    // A larger document fails the fetch. The game's settings are a few kilobytes.
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 1u << 20;

    enum class FetchStatus {
        Success,   // values are active: fresh from the host, or kept from a recent fetch
        Cancelled, // the request was cancelled
        Faulted,   // the host answered with an error or with something other than a JSON object
        // No connection could be made: refused, the name unknown, no way there. Nothing
        // will come from this address now, however long one waits.
        Unreachable,
    };

    // `url` is the document's address; the last fetch is kept in `cacheFolder`.
    RemoteSettingsService(std::string url, std::filesystem::path cacheFolder,
                          std::int64_t minimumFetchIntervalSeconds = DEFAULT_MINIMUM_FETCH_INTERVAL_SECONDS);

    // Fetches (or reuses a recent fetch) and activates the values. The completion runs on
    // the main thread in a later frame, and never once the service is destroyed; it may be
    // empty.
    void FetchAndActivate(std::function<void(FetchStatus)> onComplete);

    // The active values, a JSON object; empty until a fetch succeeds.
    const Engine::Json& ActiveValues() const { return m_active; }

  private:
    struct KeptFetch {
        std::int64_t FetchTime = 0;
        Engine::Json Document;
    };

    std::optional<KeptFetch> ReadKeptFetch() const;
    void KeepFetch(std::int64_t fetchTime, const Engine::Json& document) const;
    bool IsRecent(std::int64_t fetchTime) const;
    FetchStatus Activate(const Engine::HttpResult& result);
    static std::int64_t Now();

    std::string m_url;
    Engine::SaveSettings m_cache;
    std::int64_t m_minimumFetchIntervalSeconds;
    Engine::Json m_active = Engine::Json::object();
    // Expires with the service, so a completion posted for a reused fetch does not outlive it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Engine::HttpClient m_http{{.UserAgent = GameConfig::USER_AGENT}};
};

} // namespace Quillfen::Purrvale
