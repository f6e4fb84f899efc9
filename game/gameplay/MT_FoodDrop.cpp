/*
 * Lets a missed tile group sink a short way, then swaps it for the food it held. The food is
 * hidden at once, and the rest of its setup waits in the tween's completion callback, which hides
 * the group and places, reparents and shows the food. The sprite is chosen when the drop starts
 * and carried into the callback.
 */
#include "game/gameplay/MT_FoodDrop.h"

#include "engine/anim/Tween.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cosmetics/MT_ThemeAsset.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"

namespace Quillfen::Purrvale::Mewtune {

std::shared_ptr<const Engine::Sprite> MT_FoodDrop::FoodDropSprite(const TileGroup& tileGroup,
                                                                  const MT_ThemeAsset& theme) {
    return tileGroup.TotalScore == TileController::SCORE_LONG ? theme.tileSpriteLongDrop
                                                              : theme.tileSpriteDrop;
}

void MT_FoodDrop::DoDropFood(TileGroup& missingGroup, Engine::Node& newFoodDrop, float missingGroupPosY,
                             Engine::Node& container, const MT_ThemeAsset& theme) {
    newFoodDrop.SetActive(false);
    Engine::Node* group = missingGroup.GetNode();
    // The callback runs after this call has returned, so it holds node references and looks them
    // up again; if the group or the food is gone by then, it does nothing.
    const Engine::NodeRef groupRef = group, foodRef = &newFoodDrop, containerRef = &container;
    // With missingGroupPosY 5 the group ends at 5 - 2.2 = 2.8.
    Engine::Tween::LocalMoveY(group, missingGroupPosY - DROP_DISTANCE, DROP_SPEED)
        .OnComplete([groupRef, foodRef, containerRef, sprite = FoodDropSprite(missingGroup, theme)] {
            Engine::Node* group = groupRef.Get();
            Engine::Node* food = foodRef.Get();
            if (!group || !food)
                return;
            group->SetActive(false);
            if (auto* renderer = food->GetComponent<Engine::SpriteRenderer>())
                renderer->SetSprite(sprite);
            // At the origin of the missed tile, which has fallen with its group.
            food->SetLocalScale(Engine::Vec3::One());
            food->SetLocalPosition({});
            // Must follow the placing above, which is relative to the missed tile. It also takes
            // the food out of the group just hidden, which would otherwise keep it invisible.
            food->SetParent(containerRef.Get(), true);
            food->SetActive(true);
        });
}

} // namespace Quillfen::Purrvale::Mewtune
