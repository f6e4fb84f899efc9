#pragma once
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/records/MusicGameID.h"
#include "game/records/SongDataModel.h"

namespace Engine {
class Sprite;
}

namespace Quillfen::Purrvale::UI {

// The row at the top of the song-list popup that shows the song being played: its disk,
// title, artist, stars and best score, without buttons.
//
// Prefab fields: "m_imgDisk" (Image), "m_txtSongName", "m_txtAuthor" (Text), "m_uiStar"
// (UIStarDisplay), "m_txtHighScore" (Text, optional).
class PK_UISongItemCurrent : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "PK_UISongItemCurrent";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_imgDisk", m_imgDisk);
        v("m_txtSongName", m_txtSongName);
        v("m_txtAuthor", m_txtAuthor);
        v("m_uiStar", m_uiStar);
        v("m_txtHighScore", m_txtHighScore);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Nothing happens without a song. `songNameWidth` 0 fits the title to its own label.
    void SetUp(MusicGameID gameID, const SongDataModel* song, std::shared_ptr<const Engine::Sprite> sprDisk,
               float songNameWidth);
    void SetUpStar();
    const std::optional<SongDataModel>& SongData() const { return m_songData; }

  private:
    Engine::NodeRef m_imgDisk;
    Engine::NodeRef m_txtSongName;
    Engine::NodeRef m_txtAuthor;
    Engine::NodeRef m_uiStar;
    Engine::NodeRef m_txtHighScore;
    MusicGameID m_gameID = MusicGameID::Mewtune;
    std::optional<SongDataModel> m_songData;
};

} // namespace Quillfen::Purrvale::UI
