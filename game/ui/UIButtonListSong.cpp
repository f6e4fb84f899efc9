/*
 * Start connects the click handler if the node has a Button; the handler is public, so other code
 * can run the same sound and popup directly.
 */
#include "game/ui/UIButtonListSong.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/ui/MT_UIPopUpListSong.h"

namespace Quillfen::Purrvale::UI {

void UIButtonListSong::Start() {
    if (auto* button = GetNode()->GetComponent<Engine::Button>())
        button->OnClick().Connect([this] { OnClickListSongButton(); });
}

void UIButtonListSong::OnClickListSongButton() {
    SoundManager::Instance()->PlayButtonSound();
    MT_UIPopUpListSong::Open();
}

} // namespace Quillfen::Purrvale::UI
