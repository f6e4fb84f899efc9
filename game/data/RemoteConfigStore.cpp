/*
 * Keeps one settings record in memory, filled from local files on first read and replaced whole
 * when newer settings are applied. Local loading and outside updates meet in
 * UpdateNewRemoteconfig, which sets the record, runs the apply steps that are present and saves on
 * request. Local loading passes false, since what it applies came from the device already.
 */
#include "game/data/RemoteConfigStore.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/SaveFile.h"
#include "engine/io/TextAsset.h"
#include "game/data/QFGameConfig.h"

namespace Quillfen::Purrvale {

const RemoteConfigDataModel& RemoteConfigStore::RemoteConfigData() {
    LoadLocalRemoteConfig();
    return *m_record;
}

void RemoteConfigStore::LoadLocalRemoteConfig() {
    // Keeps a later local load from replacing a record that was already applied.
    if (m_record)
        return;
    UpdateNewRemoteconfig(ReadLocalRecord(), false);
}

void RemoteConfigStore::UpdateNewRemoteconfig(const RemoteConfigDataModel& newRemoteData, bool isSaveFile) {
    // Set before the steps run, so a step that calls RemoteConfigData() gets the new record and
    // does not start a local load.
    m_record = newRemoteData;
    if (OnApply.SetupAds)
        OnApply.SetupAds(*m_record);
    if (OnApply.UpdateStorageURL)
        OnApply.UpdateStorageURL();
    if (OnApply.LoadLocalizeSupport)
        OnApply.LoadLocalizeSupport(*m_record);
    if (isSaveFile)
        Save();
}

RemoteConfigDataModel RemoteConfigStore::ReadLocalRecord() {
    // A text that is not a settings object leaves the record untouched, so the next source
    // starts from the defaults again, and the defaults remain when no source reads.
    RemoteConfigDataModel record;
    auto saved =
        Engine::SaveFile::Load(SAVE_FILE, Engine::SaveFile::DEFAULT_KEY, QFGameConfig::SaveSetting());
    if (saved && Engine::FromJson(*saved, record))
        return record;
    // The parse result is not checked, because the record is returned either way.
    if (auto builtIn = Engine::Resources::Load<Engine::TextAsset>(BUILT_IN_RESOURCE))
        Engine::FromJson(builtIn->Text, record);
    return record;
}

void RemoteConfigStore::Save() const {
    if (!Engine::SaveFile::Save(SAVE_FILE, Engine::SaveFile::DEFAULT_KEY, Engine::ToJson(*m_record),
                                QFGameConfig::SaveSetting()))
        Engine::Log::Error("the remote settings could not be saved; the previous copy is kept");
}

} // namespace Quillfen::Purrvale
