/*
 * The path is checked when the prefab loads, so a bad one is reported then rather than at the
 * first click.
 */
#include "game/ui/UIButtonOpenPopUp.h"

#include "engine/core/Node.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {

void UIButtonOpenPopUp::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    std::string why;
    // An empty path skips CheckPath, so `why` stays empty and the message ends without a reason.
    if (m_popupPath.empty() || !Engine::Resources::CheckPath(m_popupPath, &why))
        context.Fail("field 'm_popupPath' must be a popup's asset path" + (why.empty() ? "" : ": " + why));
}

void UIButtonOpenPopUp::Awake() {
    if (auto* button = GetNode()->GetComponent<Engine::Button>())
        button->OnClick().Connect([this] { Open(); });
}

void UIButtonOpenPopUp::Open() {
    UIPopUpManager* popups = UIPopUpManager::Instance();
    // Leaving before the sound keeps a click that opens nothing silent.
    if (!popups)
        return;
    SoundManager::Instance()->PlayButtonSound();
    popups->CreatePopUp(m_popupPath, PopUpAppearType::ScaleSmallToBig);
}

} // namespace Quillfen::Purrvale::UI
