#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Signal.h"
#include "game/core/SingletonMono.h"
#include "game/records/AchievementRecords.h"
#include "game/services/achievements/Achievement.h"
#include "game/services/achievements/Operator.h"
#include "game/services/achievements/Property.h"

namespace Quillfen::Purrvale {

// Daily and one-time goals over counters that game code raises. Definitions come from two
// shipped data files; the counters and claim flags live in the profile, unlock flags are
// always recomputed from the counters. Daily goals and counters start over on each new
// local calendar day. Lives with the long-lived managers and is rebuilt whenever the
// profile is loaded. Main thread only; notifications run inside the change that causes them.
class AchievementManager : public SingletonMono<AchievementManager> {
  public:
    static constexpr const char* CLASS_NAME = "AchievementManager";
    // The coin source of a claimed reward.
    static constexpr const char* REWARD_SOURCE = "achievement";

    // (Re)builds the goals from the data files and restores the profile's counters and
    // flags, then starts a new day's goals when the calendar day has changed.
    void Initialize();

    // Adds value to a counter (nothing for an unknown one); saves when saveData.
    void LogAchievement(std::string_view achievementProperty, int value = 1, bool saveData = false);
    void IncreaseAchievementProperty(std::string_view propertyID, int value = 1);
    void SetPropertyValue(std::string_view propertyID, int value);
    // −1 for a counter that is not registered.
    int GetPropertyValue(std::string_view propertyID) const;
    Property* GetProperty(std::string_view id);

    // Claims an unlocked, unclaimed goal: the flag and the coins are saved in one profile
    // save. Anything else (locked, claimed already, unknown) changes nothing.
    void ClaimAchievement(const AchievementDataModel& achievement);
    void SaveAchievementData();

    std::vector<AchievementDataModel> GetAchievementData() const;
    std::vector<AchievementDataModel> GetAchievementData(AchievementTag tag) const;
    Achievement* GetAchievement(std::string_view id);
    float GetAchievementProgress(std::string_view achievementID) const;
    std::optional<std::string> GetAchievementProgressString(std::string_view achievementID) const;
    void MarkAchievementAsUnlocked(std::string_view id);
    void MarkAchievementAsClaimed(std::string_view id);
    // True when no goal is unlocked and still unclaimed.
    bool IsAchievementCompletedHasClaimed() const;
    bool IsAchievementCompletedHasClaimed(AchievementTag tag) const;
    void ResetAchievementsByTag(AchievementTag tag);
    void ResetPropertiesByTag(AchievementTag tag);

    // The shared condition for a record: its id is set from its counter and target; the
    // operator registered under that id, else a new one when the counter exists and the
    // target is positive, else none.
    Operator* AddOperator(OperatorModel& condition);

    // The local date and time, "yyyy-MM-dd HH:mm:ss"; tests set another clock.
    std::function<std::string()> Now;

    Engine::Signal<Achievement&> OnAchievementUnlocked;

  protected:
    void InitSingleton() override;
    void OnDestroy() override;

  private:
    void LoadAchievementDefinitions();
    void LoadPropertyDefinitions();
    void Clear();
    void RegisterProperties();
    void RegisterAchievements();
    void RestoreCounters();
    void CheckDailyReset();
    // What the profile keeps: every counter's value, every goal's flags.
    PropertyModelList CounterValues() const;
    AchievementUserModelList UserFlags() const;
    void WriteSavedFields();
    const Achievement* FindAchievement(std::string_view id) const;

    AchievementModelList m_listAchievements;
    PropertyModelList m_listProperties;
    // Declared in the order they may be destroyed: properties outlive the operators that
    // follow them, and operators the goals attached to them.
    std::vector<std::string> m_PropertiesIDs;
    std::unordered_map<std::string, std::unique_ptr<Property>> m_Properties;
    std::map<AchievementTag, std::vector<Property*>> m_PropertiesByTagDic;
    std::vector<std::string> m_OperatorsIDs;
    std::unordered_map<std::string, std::unique_ptr<Operator>> m_operatorsDic;
    std::vector<std::string> m_AchievementsIDs;
    std::unordered_map<std::string, std::unique_ptr<Achievement>> m_achievementsDic;
    std::map<AchievementTag, std::vector<Achievement*>> m_achievementsByTagDic;
};

} // namespace Quillfen::Purrvale
