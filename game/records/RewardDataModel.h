#pragma once
#include <string>

namespace Quillfen::Purrvale {

enum class RewardType : int { None = 0, Coin = 1, Life = 2, Song = 3 };

// What an achievement pays when it is claimed.
struct RewardDataModel {
    RewardType Type = RewardType::None;
    std::string TypeString;
    int Value = 0;

    template <class V> void Reflect(V& v) {
        v("Type", Type);
        v("TypeString", TypeString);
        v("Value", Value);
    }
};

} // namespace Quillfen::Purrvale
