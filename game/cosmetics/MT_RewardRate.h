#pragma once
#include <vector>

namespace Quillfen::Purrvale::Mewtune {

// One line of a chest's rate table: the group number (1-based) and its weight in percent.
struct MT_RewardRate {
    int index = 0;
    int rate = 0;

    template <class V> void Reflect(V& v) {
        v("index", index);
        v("rate", rate);
    }
};

// The rate table of one chest, read in order against a roll from 0 to 99.
struct MT_RewardRateGroup {
    std::vector<MT_RewardRate> rates;

    template <class V> void Reflect(V& v) { v("rates", rates); }
};

} // namespace Quillfen::Purrvale::Mewtune
