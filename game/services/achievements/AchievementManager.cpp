/*
 * Builds the goals and their counters from shipped data, merges in what the profile saved, and
 * writes changes back as JSON text. A counter change travels from Property through the shared
 * Operator to the Achievement, whose unlock is passed on as OnAchievementUnlocked. The main maps
 * own these objects, the ID vectors keep them in the order they were registered, and the tag maps
 * hold plain pointers to them. Initialize rebuilds everything, and its steps depend on their
 * order.
 */
#include "game/services/achievements/AchievementManager.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "game/core/EventDispatcher.h"
#include "game/core/QFEventID.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/records/GameDataFilePath.h"
#include "game/records/LocalDateTime.h"

namespace Quillfen::Purrvale {
namespace {

// A shipped data file, read into its record; a missing or broken file leaves the record
// empty, so the game runs with no goals rather than half of them.
template <class T> T LoadDataFile(const char* resource) {
    T record;
    auto asset = Engine::Resources::Load<Engine::TextAsset>(resource);
    std::string error;
    if (!asset || !Engine::FromJson(asset->Text, record, &error)) {
        Engine::Log::Error(std::string("achievements: ") + resource + " cannot be read" +
                           (error.empty() ? "" : ": " + error) + "; no goals of it this run");
        // A fresh record, since a failed parse may have filled part of the old one.
        return T{};
    }
    return record;
}

} // namespace

// Now is set first because Initialize may run before this method returns, and its daily check
// calls Now. The profile gets Initialize as a callback; if the profile is already initialised, it
// is also run here at once.
void AchievementManager::InitSingleton() {
    Now = &LocalDateTime::Now;
    ProfileManager* profile = ProfileManager::Instance();
    profile->SetAchievementInitializer([this] { Initialize(); });
    if (profile->IsInitialized())
        Initialize();
}

void AchievementManager::OnDestroy() {
    // The callback captures this object, so it is withdrawn before the object goes. An instance
    // that is not the singleton leaves it alone, or it would cut off the live one.
    if (IsSingletonInstance())
        ProfileManager::Instance()->SetAchievementInitializer(nullptr);
    Clear();
}

// Counters are registered before goals because AddOperator looks them up. Saved values are
// restored after the goals have subscribed, so that reaching a target unlocks them. The daily
// reset is last, since restoring after it would bring the old counts back. Clear at the start lets
// the whole sequence run again.
void AchievementManager::Initialize() {
    Clear();
    LoadAchievementDefinitions();
    LoadPropertyDefinitions();
    RegisterProperties();
    RegisterAchievements();
    RestoreCounters();
    CheckDailyReset();
}

// The definition lists stay: the load steps replace them, and this must have run by then because
// each Achievement points into m_listAchievements.
void AchievementManager::Clear() {
    // Goals first: they hold handlers on the operators, which hold handlers on the counters.
    m_achievementsByTagDic.clear();
    m_achievementsDic.clear();
    m_AchievementsIDs.clear();
    m_operatorsDic.clear();
    m_OperatorsIDs.clear();
    m_PropertiesByTagDic.clear();
    m_Properties.clear();
    m_PropertiesIDs.clear();
}

void AchievementManager::LoadAchievementDefinitions() {
    m_listAchievements = LoadDataFile<AchievementModelList>(GameDataFilePath::ACHIEVEMENT_DATA);
    ProfileManager* profile = ProfileManager::Instance();
    // A new profile is seeded with the shipped flags, so the text read below and tested in
    // RestoreCounters is not empty.
    if (profile->AchievementUserValue().empty())
        profile->SetAchievementUserValue(Engine::ToJson(UserFlags()));
    AchievementUserModelList saved;
    Engine::FromJson(profile->AchievementUserValue(), saved);
    for (AchievementDataModel& definition : m_listAchievements.ListAchievements) {
        auto entry = std::find_if(saved.ListAchievements.begin(), saved.ListAchievements.end(),
                                  [&](const AchievementUserModel& user) { return user.ID == definition.ID; });
        if (entry != saved.ListAchievements.end()) {
            definition.IsClaimed = entry->IsClaimed;
            definition.IsUnlocked = entry->IsUnlocked;
        }
        // Only claims are trusted from storage; unlocks follow from the counters.
        definition.IsUnlocked = false;
    }
}

void AchievementManager::LoadPropertyDefinitions() {
    m_listProperties = LoadDataFile<PropertyModelList>(GameDataFilePath::ACHIEVEMENT_PROPERTY);
}

// The first record with an ID wins and later duplicates are skipped, which keeps m_PropertiesIDs
// free of repeats.
void AchievementManager::RegisterProperties() {
    for (const PropertyModel& record : m_listProperties.ListProperty) {
        if (m_Properties.contains(record.ID))
            continue;
        auto& property = m_Properties[record.ID] = std::make_unique<Property>(record);
        m_PropertiesIDs.push_back(record.ID);
        // The pointer stays valid when the maps grow, because the Property itself sits on the heap
        // behind its unique_ptr.
        m_PropertiesByTagDic[record.Tag].push_back(property.get());
    }
}

void AchievementManager::RegisterAchievements() {
    // Taken by reference, since the Achievement keeps a pointer to this record; the list must not
    // be resized or replaced while goals live.
    for (AchievementDataModel& record : m_listAchievements.ListAchievements) {
        if (m_achievementsDic.contains(record.ID))
            continue;
        auto& achievement = m_achievementsDic[record.ID] = std::make_unique<Achievement>(*this, record);
        achievement->OnAchievementCompleted.Connect(
            [this](Achievement& done) { OnAchievementUnlocked.Emit(done); });
        m_AchievementsIDs.push_back(record.ID);
        m_achievementsByTagDic[record.Tag].push_back(achievement.get());
    }
}

// Goals that ask the same target of the same counter share one Operator, found by an ID made of
// both: counter "play" with target 10 gives "play10". A null return makes the Achievement
// constructor stop registering.
Operator* AchievementManager::AddOperator(OperatorModel& condition) {
    condition.ID = condition.PropertyID + std::to_string(condition.TargetValue);
    if (auto found = m_operatorsDic.find(condition.ID); found != m_operatorsDic.end())
        return found->second.get();
    Property* property = GetProperty(condition.PropertyID);
    if (!property)
        return nullptr;
    // A target of 0 or less would hold before anything happened, so such a condition is
    // never met: its goal cannot unlock by a slip in the data.
    if (condition.TargetValue <= 0) {
        Engine::Log::Warn("achievements: the condition " + condition.ID +
                          " has no positive target; it is left out");
        return nullptr;
    }
    auto& created = m_operatorsDic[condition.ID] = std::make_unique<Operator>(condition, *property);
    m_OperatorsIDs.push_back(condition.ID);
    return created.get();
}

void AchievementManager::RestoreCounters() {
    ProfileManager* profile = ProfileManager::Instance();
    if (profile->AchievementPropertiesValue().empty() || profile->AchievementUserValue().empty())
        return;
    PropertyModelList saved;
    // An unreadable save counts as an empty one, so the counters below go to 0 and no half-read
    // values are used.
    if (!Engine::FromJson(profile->AchievementPropertiesValue(), saved))
        saved = {};
    for (const PropertyModel& definition : m_listProperties.ListProperty) {
        auto entry = std::find_if(saved.ListProperty.begin(), saved.ListProperty.end(),
                                  [&](const PropertyModel& value) { return value.ID == definition.ID; });
        if (Property* property = GetProperty(definition.ID))
            property->SetValue(entry != saved.ListProperty.end() ? entry->CurrentValue : 0);
    }
    // Written back in the shape of the current data: new counters are added and those no longer
    // defined drop out.
    profile->SetAchievementPropertiesValue(Engine::ToJson(CounterValues()));
}

// The stored date is that of the last daily start. If it was yesterday, the difference is 1 and
// the daily goals reset; on the same day it is 0, and with the clock set back it is negative, so
// nothing happens. The very first run only stores the date.
void AchievementManager::CheckDailyReset() {
    Engine::PrefsStore& prefs = Engine::PrefsStore::Instance();
    const std::string now = Now();
    const std::string stored = prefs.GetString(QFPrefsDefine::DAILY_ACHIEVEMENTS);
    if (stored.empty()) {
        prefs.SetString(QFPrefsDefine::DAILY_ACHIEVEMENTS, now);
        return;
    }
    const auto last = LocalDateTime::ParseDate(stored);
    const auto today = LocalDateTime::ParseDate(now);
    if (!today)
        return;
    // A stored date that does not read cannot prove today's goals were started: start them.
    if (last && LocalDateTime::DaysBetween(*last, *today) <= 0)
        return;
    if (!last)
        Engine::Log::Warn("achievements: the last daily start '" + stored +
                          "' does not read; daily goals start over");
    prefs.SetString(QFPrefsDefine::DAILY_ACHIEVEMENTS, now);
    ResetAchievementsByTag(AchievementTag::Daily);
}

void AchievementManager::ResetAchievementsByTag(AchievementTag tag) {
    if (auto found = m_achievementsByTagDic.find(tag); found != m_achievementsByTagDic.end())
        for (Achievement* achievement : found->second)
            achievement->Reset();
}

// Only counters are reset here: a goal that is already unlocked or claimed keeps its flags, unlike
// in ResetAchievementsByTag.
void AchievementManager::ResetPropertiesByTag(AchievementTag tag) {
    if (auto found = m_PropertiesByTagDic.find(tag); found != m_PropertiesByTagDic.end())
        for (Property* property : found->second)
            property->Reset();
}

void AchievementManager::LogAchievement(std::string_view achievementProperty, int value, bool saveData) {
    IncreaseAchievementProperty(achievementProperty, value);
    if (saveData)
        SaveAchievementData();
}

void AchievementManager::IncreaseAchievementProperty(std::string_view propertyID, int value) {
    if (Property* property = GetProperty(propertyID))
        property->SetValue(property->Value() + value);
}

void AchievementManager::SetPropertyValue(std::string_view propertyID, int value) {
    if (Property* property = GetProperty(propertyID))
        property->SetValue(value);
}

int AchievementManager::GetPropertyValue(std::string_view propertyID) const {
    auto found = m_Properties.find(std::string(propertyID));
    return found == m_Properties.end() ? -1 : found->second->Value();
}

Property* AchievementManager::GetProperty(std::string_view id) {
    auto found = m_Properties.find(std::string(id));
    return found == m_Properties.end() ? nullptr : found->second.get();
}

PropertyModelList AchievementManager::CounterValues() const {
    PropertyModelList values;
    for (const std::string& id : m_PropertiesIDs)
        values.ListProperty.push_back(m_Properties.at(id)->Data());
    return values;
}

// Reads the definition list and not the goals, so it works before any goal is registered, as when
// a new profile is seeded. Later it still sees current flags, because goals write theirs into the
// same records.
AchievementUserModelList AchievementManager::UserFlags() const {
    AchievementUserModelList users;
    for (const AchievementDataModel& definition : m_listAchievements.ListAchievements)
        users.ListAchievements.push_back({definition.ID, definition.IsClaimed, definition.IsUnlocked});
    return users;
}

void AchievementManager::WriteSavedFields() {
    ProfileManager* profile = ProfileManager::Instance();
    profile->SetAchievementPropertiesValue(Engine::ToJson(CounterValues()));
    profile->SetAchievementUserValue(Engine::ToJson(UserFlags()));
}

void AchievementManager::SaveAchievementData() {
    WriteSavedFields();
    ProfileManager::Instance()->SaveLocalUserData(true);
}

// The caller's record may be a stale copy from GetAchievementData, so the flags are checked on the
// goal itself; a second claim with an old copy does nothing.
void AchievementManager::ClaimAchievement(const AchievementDataModel& record) {
    Achievement* achievement = GetAchievement(record.ID);
    if (!achievement || achievement->Data().IsClaimed || !achievement->IsUnlocked())
        return;
    achievement->Data().IsClaimed = true;
    // Coin rewards are summed and earned in one call, 50 and 20 as 70; rewards of another type add
    // nothing here.
    int coins = 0;
    for (const RewardDataModel& reward : achievement->Data().ListReward)
        if (reward.Type == RewardType::Coin)
            coins += reward.Value;
    // The claim is in the profile before the coins are: earning saves the profile, so the
    // flag and the reward reach the disk in one save.
    WriteSavedFields();
    ProfileManager* profile = ProfileManager::Instance();
    if (coins > 0)
        profile->CurrencyCoinEarn(coins, REWARD_SOURCE, profile->Level());
    else
        profile->SaveLocalUserData(true);
    EventDispatcher::Instance()->PostEvent(QFEventID::AchievementDisplayStatus);
}

std::vector<AchievementDataModel> AchievementManager::GetAchievementData() const {
    std::vector<AchievementDataModel> records;
    for (const std::string& id : m_AchievementsIDs)
        records.push_back(m_achievementsDic.at(id)->Data());
    return records;
}

std::vector<AchievementDataModel> AchievementManager::GetAchievementData(AchievementTag tag) const {
    std::vector<AchievementDataModel> records;
    for (const std::string& id : m_AchievementsIDs)
        if (const AchievementDataModel& data = m_achievementsDic.at(id)->Data(); data.Tag == tag)
            records.push_back(data);
    return records;
}

// The pointer is good until the next Clear, which destroys the goals.
Achievement* AchievementManager::GetAchievement(std::string_view id) {
    auto found = m_achievementsDic.find(std::string(id));
    return found == m_achievementsDic.end() ? nullptr : found->second.get();
}

const Achievement* AchievementManager::FindAchievement(std::string_view id) const {
    auto found = m_achievementsDic.find(std::string(id));
    return found == m_achievementsDic.end() ? nullptr : found->second.get();
}

float AchievementManager::GetAchievementProgress(std::string_view achievementID) const {
    const Achievement* achievement = FindAchievement(achievementID);
    return achievement ? achievement->Progress() : 0.0f;
}

std::optional<std::string>
AchievementManager::GetAchievementProgressString(std::string_view achievementID) const {
    const Achievement* achievement = FindAchievement(achievementID);
    return achievement ? achievement->ProgressString() : std::nullopt;
}

// Sets the flag alone: no signal is emitted and nothing is saved, and the next load of the
// definitions locks the goal again until its counters unlock it.
void AchievementManager::MarkAchievementAsUnlocked(std::string_view id) {
    if (Achievement* achievement = GetAchievement(id))
        achievement->Data().IsUnlocked = true;
}

// Gives no reward and posts no event, unlike ClaimAchievement.
void AchievementManager::MarkAchievementAsClaimed(std::string_view id) {
    if (Achievement* achievement = GetAchievement(id))
        achievement->Data().IsClaimed = true;
}

// True when no unlocked goal is waiting to be claimed, which includes having no goals or none
// unlocked.
bool AchievementManager::IsAchievementCompletedHasClaimed() const {
    return std::none_of(m_AchievementsIDs.begin(), m_AchievementsIDs.end(), [this](const std::string& id) {
        const AchievementDataModel& data = m_achievementsDic.at(id)->Data();
        return data.IsUnlocked && !data.IsClaimed;
    });
}

bool AchievementManager::IsAchievementCompletedHasClaimed(AchievementTag tag) const {
    return std::none_of(m_AchievementsIDs.begin(), m_AchievementsIDs.end(),
                        [this, tag](const std::string& id) {
                            const AchievementDataModel& data = m_achievementsDic.at(id)->Data();
                            return data.Tag == tag && data.IsUnlocked && !data.IsClaimed;
                        });
}

} // namespace Quillfen::Purrvale
