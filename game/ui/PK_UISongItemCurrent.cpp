/*
 * Shows one song's texts, disk and record, and keeps the song with its game ID. Because both are
 * kept, SetUpStar can run again on its own to redraw the stars and score; before the first SetUp
 * it does nothing. The record is drawn by a static method of the list's row class.
 */
#include "game/ui/PK_UISongItemCurrent.h"

#include <string>
#include <utility>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ProfileManager.h"
#include "game/ui/PK_UISongListItem.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/TextUtils.h"
#include "game/ui/UIStarDisplay.h"

namespace Quillfen::Purrvale::UI {

void PK_UISongItemCurrent::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Image>(m_imgDisk, "m_imgDisk", "Image", context);
    CheckReferencedComponent<Engine::Text>(m_txtSongName, "m_txtSongName", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtAuthor, "m_txtAuthor", "Text", context);
    CheckReferencedComponent<Mewtune::UIStarDisplay>(m_uiStar, "m_uiStar", "UIStarDisplay", context);
    CheckReferencedComponent<Engine::Text>(m_txtHighScore, "m_txtHighScore", "Text", context);
}

void PK_UISongItemCurrent::SetUp(MusicGameID gameID, const SongDataModel* song,
                                 std::shared_ptr<const Engine::Sprite> sprDisk, float songNameWidth) {
    if (!song)
        return;
    m_gameID = gameID;
    // A copy, so the row does not depend on the list that `song` points into.
    m_songData = *song;
    if (auto* title = ReferencedComponent<Engine::Text>(m_txtSongName))
        title->SetText(TextUtils::EllipsisText(*title, song->Name, songNameWidth));
    // The artist is passed a width of 0 whatever `songNameWidth` is, since that width is meant for
    // the title.
    if (auto* author = ReferencedComponent<Engine::Text>(m_txtAuthor))
        author->SetText(TextUtils::EllipsisText(*author, song->Author, 0));
    SetUpStar();
    // A null sprite, which GetDiskSong returns for a list without disks, leaves the image as it
    // was.
    if (auto* disk = ReferencedComponent<Engine::Image>(m_imgDisk); disk && sprDisk)
        disk->SetSprite(std::move(sprDisk));
}

void PK_UISongItemCurrent::SetUpStar() {
    if (m_songData)
        PK_UISongListItem::ShowRecord(m_uiStar, m_txtHighScore, m_gameID, m_songData->ID);
}

} // namespace Quillfen::Purrvale::UI
