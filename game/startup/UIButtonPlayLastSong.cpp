/*
 * Connects the node's Button at Start to a handler that plays the button sound, then has
 * GameManager start the last song in the Mewtune mode.
 */
#include "game/startup/UIButtonPlayLastSong.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"

namespace Quillfen::Purrvale {

void UIButtonPlayLastSong::Start() {
    if (auto* button = GetNode()->GetComponent<Engine::Button>())
        button->OnClick().Connect([this] { OnButtonClick(); });
}

void UIButtonPlayLastSong::OnButtonClick() {
    SoundManager::Instance()->PlayButtonSound();
    GameManager::Instance()->PlayLastSongWithMode(MusicGameID::Mewtune);
}

} // namespace Quillfen::Purrvale
