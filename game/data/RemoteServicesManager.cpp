#include "game/data/RemoteServicesManager.h"

#include "game/data/StorageManager.h"

#include "engine/core/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "game/core/EventDispatcher.h"
#include "game/data/QFGameConfig.h"
#include "game/data/RemoteConfigStore.h"
#include "game/data/StorageManager.h"

namespace Quillfen::Purrvale {
namespace {

RemoteServicesManager::AnalyticsServices& Analytics() {
    static RemoteServicesManager::AnalyticsServices services;
    return services;
}

} // namespace

void RemoteServicesManager::SetAnalyticsServices(AnalyticsServices services) {
    Analytics() = std::move(services);
}

void RemoteServicesManager::Start() {
    Initialize();
}

void RemoteServicesManager::OnDestroy() {
    // A copy that a later scene brought along goes without touching the running services.
    if (IsSingletonInstance())
        IsInitSuccess = false;
}

void RemoteServicesManager::Initialize() {
    if (m_initialized)
        return;
    m_initialized = true;
    if (!IsNetworkAvaiable()) {
        // Offline, nothing will arrive in this launch: the local settings are final.
        IsLoadRemoteCompleted = true;
        EventDispatcher::Instance()->PostEvent(QFEventID::RemoteServicesLoadRemoteCompleted);
        return;
    }
    const AnalyticsServices& analytics = Analytics();
    if (!analytics.CheckDependencies || !analytics.CheckDependencies()) {
        // The step is over but nothing arrived, so start-up waits out its time-out.
        EventDispatcher::Instance()->PostEvent(QFEventID::RemoteServicesLoadRemoteCompleted);
        return;
    }
    if (analytics.EnableCollection)
        analytics.EnableCollection();
    InitializeRemoteConfig();
    IsInitSuccess = true;
    EventDispatcher::Instance()->PostEvent(QFEventID::RemoteServicesInitSuccess);
}

bool RemoteServicesManager::IsNetworkAvaiable() const {
    return Engine::Reachability::IsReachable();
}

void RemoteServicesManager::SetCurrentScreen(std::string_view) {}

void RemoteServicesManager::InitializeRemoteConfig() {
    if (RemoteSettingsUrl().empty())
        IsRemoteHostUnreachable = true;
    m_remoteSettings =
        std::make_unique<RemoteSettingsService>(RemoteSettingsUrl(), Engine::DataFolder::Path());
    m_remoteSettings->FetchAndActivate([this](RemoteSettingsService::FetchStatus status) {
        // A failed fetch leaves the local settings in force and the step unfinished.
        if (status == RemoteSettingsService::FetchStatus::Success)
            HandleRemoteConfigData();
        else if (status == RemoteSettingsService::FetchStatus::Unreachable)
            IsRemoteHostUnreachable = true;
    });
}

void RemoteServicesManager::HandleRemoteConfigData() {
    RemoteConfigStore& store = *RemoteConfigStore::Instance();
    // Only the keys the document defines are copied, and a value of the wrong type for its
    // field is skipped, so a setting the remote template lacks keeps its local value.
    RemoteConfigDataModel record = store.RemoteConfigData();
    Engine::ApplyJson(m_remoteSettings->ActiveValues(), record);
    IsLoadRemoteCompleted = true;
    store.UpdateNewRemoteconfig(record, true);
    EventDispatcher::Instance()->PostEvent(QFEventID::RemoteServicesLoadRemoteCompleted);
}

std::string RemoteServicesManager::RemoteSettingsUrl() {
    // The document sits on the primary content host (the command line's --content-url when
    // given); with no host configured the fetch fails like an unreachable one.
    const std::vector<std::string> hosts = StorageManager::StorageURLs();
    if (hosts.empty())
        return {};
    std::string url = hosts.front();
    if (!url.empty() && url.back() != '/')
        url += '/';
    return url + RemoteSettingsService::DOCUMENT_NAME;
}

} // namespace Quillfen::Purrvale
