/*
 * Enters the UI components in the registry under their prefab names, then registers the font
 * loader. The two parts treat repeated calls differently: the components are registered on each
 * call, the loader only on the first.
 */
#include "engine/ui/UiTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/ui/AnimationGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine {

void RegisterUiTypes() {
    // These strings are what prefab files refer to, so changing one leaves prefabs with the old
    // name unable to find their component.
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<AnimationGraphic>("AnimationGraphic");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask>("RectMask");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<Scrollbar>("Scrollbar");
    ComponentRegistry::Register<ScrollView>("ScrollView");
    ComponentRegistry::Register<ListView>("ListView");
    ComponentRegistry::Register<ListCell>("ListCell");
    // Registering a loader again forgets what it loaded, so only the first call does it.
    static const bool fontsRegistered = [] {
        // Runs inside the initialiser of a function-local static, which C++ executes once even
        // when several threads arrive together. The returned value only gives that static
        // something to hold.
        Resources::RegisterLoader<Font>("font", {".ttf"}, &Font::Load);
        return true;
    }();
    (void)fontsRegistered;
}

} // namespace Engine
