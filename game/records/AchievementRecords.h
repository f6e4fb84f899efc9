#pragma once
#include <string>
#include <vector>

#include "game/records/AchievementTag.h"
#include "game/records/RewardDataModel.h"

namespace Quillfen::Purrvale {

// One counter: its value now, the value a reset returns it to, and whether it is daily.
struct PropertyModel {
    std::string ID;
    int CurrentValue = 0;
    int InitValue = 0;
    AchievementTag Tag = AchievementTag::Once;

    template <class V> void Reflect(V& v) {
        v("ID", ID);
        v("CurrentValue", CurrentValue);
        v("InitValue", InitValue);
        v("Tag", Tag);
    }
};

// The data file of counters, and the profile's saved copy of their values.
struct PropertyModelList {
    std::vector<PropertyModel> ListProperty;

    template <class V> void Reflect(V& v) { v("ListProperty", ListProperty); }
};

// One condition of a goal: the counter has reached TargetValue. ID is made at load from the
// counter and the target ("play_song10"), so equal conditions share one operator.
struct OperatorModel {
    std::string ID;
    std::string PropertyID;
    int TargetValue = 0;
    // Only the first goal that registers this shared condition is told when it completes.
    bool IsSoloUse = false;

    template <class V> void Reflect(V& v) {
        v("ID", ID);
        v("PropertyID", PropertyID);
        v("TargetValue", TargetValue);
        v("IsSoloUse", IsSoloUse);
    }
};

// One goal as the data file defines it, with its claim and unlock flags.
struct AchievementDataModel {
    std::string ID;
    std::string AchievementListID;
    std::string Title;
    std::string Description;
    std::string Icon;
    std::vector<OperatorModel> ListConditions;
    std::vector<RewardDataModel> ListReward;
    bool IsClaimed = false;
    bool IsUnlocked = false;
    AchievementTag Tag = AchievementTag::Once;

    template <class V> void Reflect(V& v) {
        v("ID", ID);
        v("AchievementListID", AchievementListID);
        v("Title", Title);
        v("Description", Description);
        v("Icon", Icon);
        v("ListConditions", ListConditions);
        v("ListReward", ListReward);
        v("IsClaimed", IsClaimed);
        v("IsUnlocked", IsUnlocked);
        v("Tag", Tag);
    }
};

struct AchievementModelList {
    std::vector<AchievementDataModel> ListAchievements;

    template <class V> void Reflect(V& v) { v("ListAchievements", ListAchievements); }
};

// A goal's flags as the profile keeps them.
struct AchievementUserModel {
    std::string ID;
    bool IsClaimed = false;
    bool IsUnlocked = false;

    template <class V> void Reflect(V& v) {
        v("ID", ID);
        v("IsClaimed", IsClaimed);
        v("IsUnlocked", IsUnlocked);
    }
};

struct AchievementUserModelList {
    std::vector<AchievementUserModel> ListAchievements;

    template <class V> void Reflect(V& v) { v("ListAchievements", ListAchievements); }
};

} // namespace Quillfen::Purrvale
