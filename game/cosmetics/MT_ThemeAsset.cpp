/*
 * Fills the gaps in one theme's resources from another theme, sharing the pointers rather than
 * loading anything again.
 */
#include "game/cosmetics/MT_ThemeAsset.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {

template <class T>
void KeepIfMissing(std::shared_ptr<const T>& resource, const std::shared_ptr<const T>& previous) {
    if (!resource)
        resource = previous;
}

} // namespace

// Only null pointers are filled. sortingOrderOffset has no missing state, so the theme's own
// number stands.
void MT_ThemeAsset::KeepMissingFrom(const MT_ThemeAsset& previous) {
    KeepIfMissing(bgSprite, previous.bgSprite);
    KeepIfMissing(botOffsetSprite, previous.botOffsetSprite);
    KeepIfMissing(tileSprite, previous.tileSprite);
    KeepIfMissing(tileSpriteDrop, previous.tileSpriteDrop);
    KeepIfMissing(tileSpriteLong, previous.tileSpriteLong);
    KeepIfMissing(tileSpriteLongDrop, previous.tileSpriteLongDrop);
    KeepIfMissing(takeNoteFx, previous.takeNoteFx);
}

} // namespace Quillfen::Purrvale::Mewtune
