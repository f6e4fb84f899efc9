#pragma once
#include <memory>

#include "engine/anim/ParticleTemplate.h"
#include "engine/render/Sprite.h"

namespace Quillfen::Purrvale::Mewtune {

// The loaded resources of one theme, as the background, the tiles and the cat draw it. A
// resource that did not load is null.
class MT_ThemeAsset {
  public:
    // Main background.
    std::shared_ptr<const Engine::Sprite> bgSprite;
    // The strip carried on under the main background on tall screens.
    std::shared_ptr<const Engine::Sprite> botOffsetSprite;
    // Normal tile (worth 1) and the food it drops after a miss.
    std::shared_ptr<const Engine::Sprite> tileSprite;
    std::shared_ptr<const Engine::Sprite> tileSpriteDrop;
    // Long tile (worth 2) and its dropped food.
    std::shared_ptr<const Engine::Sprite> tileSpriteLong;
    std::shared_ptr<const Engine::Sprite> tileSpriteLongDrop;
    // Played when the cat eats a tile.
    std::shared_ptr<const Engine::ParticleTemplate> takeNoteFx;
    // Drawing-order step between the tiles of one group.
    int sortingOrderOffset = 0;

    // Takes each resource this theme lacks from `previous`, so a theme with a missing file
    // still draws everything, with the previous theme's art where its own is missing.
    void KeepMissingFrom(const MT_ThemeAsset& previous);
};

} // namespace Quillfen::Purrvale::Mewtune
