/*
 * A click plays the button sound first and then asks the popup manager for the board; with no
 * manager the sound still plays and nothing opens.
 */
#include "game/ui/UIButtonSetting.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {

void UIButtonSetting::Start() {
    if (auto* button = GetNode()->GetComponent<Engine::Button>())
        button->OnClick().Connect([this] { OnClickSettingButton(); });
}

void UIButtonSetting::OnClickSettingButton() {
    SoundManager::Instance()->PlayButtonSound();
    if (UIPopUpManager* manager = UIPopUpManager::Instance())
        manager->CreatePopUpSetting();
}

} // namespace Quillfen::Purrvale::UI
