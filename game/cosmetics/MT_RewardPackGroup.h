#pragma once
#include <vector>

#include "game/cosmetics/MT_RewardPack.h"

namespace Quillfen::Purrvale::Mewtune {

// The packs one chest may hold when its group is drawn; one of the valid ones is picked.
struct MT_RewardPackGroup {
    // A label for whoever edits the data; the draw goes by the group's position.
    int id = 0;
    std::vector<MT_RewardPack> packs;

    template <class V> void Reflect(V& v) {
        v("id", id);
        v("packs", packs);
    }
};

} // namespace Quillfen::Purrvale::Mewtune
