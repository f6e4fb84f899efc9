#include "game/gameplay/TutManager.h"

#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::Mewtune {

MT_UIPopUpTutorial* TutManager::Tut() {
    UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
    if (!popups)
        return nullptr;
    // No entry animation, at the origin, scale kept, no dim backdrop, over the full screen.
    return popups->CreatePopUp<MT_UIPopUpTutorial>(POPUP_TUTORIAL, UI::PopUpAppearType::None,
                                                   UI::UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true,
                                                   false, true);
}

} // namespace Quillfen::Purrvale::Mewtune
