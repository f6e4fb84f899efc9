/*
 * Paints a row of images with full or gray stars, using the sprites Awake loads, so DisplayStar
 * has to come after Awake.
 */
#include "game/ui/UIStarDisplay.h"

#include <algorithm>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Quillfen::Purrvale::Mewtune {

void UIStarDisplay::Awake() {
    m_spriteStar = Engine::Resources::Load<Engine::Sprite>(spriteStar);
    m_spriteStarGray = Engine::Resources::Load<Engine::Sprite>(spriteStarGray);
}

void UIStarDisplay::DisplayStar(int numStar) {
    // A count of 5 becomes 3 and -1 becomes 0; with 2, images 0 and 1 are full and image 2 is
    // gray.
    const int full = std::clamp(numStar, 0, MAX_STAR);
    const int shown = std::min(static_cast<int>(imgStar.size()), MAX_STAR);
    for (int i = 0; i < shown; ++i) {
        Engine::Image* image = imgStar[i] ? imgStar[i]->GetComponent<Engine::Image>() : nullptr;
        if (image)
            image->SetSprite(i < full ? m_spriteStar : m_spriteStarGray);
    }
}

} // namespace Quillfen::Purrvale::Mewtune
