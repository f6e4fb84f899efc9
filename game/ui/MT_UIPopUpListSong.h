#pragma once
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/MT_UIPopUp.h"

namespace Quillfen::Purrvale::UI {

class PK_UISongList;
class PK_UISongItemCurrent;

// The song-list popup: the song being played on top, and below it the whole catalogue in
// catalogue order, each song with its preview and play buttons. Closing it stops a preview
// and, when a preview replaced the current song's audio, loads that audio again so the
// screen behind has it.
//
// Prefab fields: those of MT_UIPopUp, "m_songList" (PK_UISongList), "m_songItem"
// (PK_UISongItemCurrent).
class MT_UIPopUpListSong : public MT_UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "MT_UIPopUpListSong";
    static constexpr const char* PATH = "Mewtune/Popup/MT_UI_PopUp_ListSong";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        MT_UIPopUp::Reflect(v);
        v("m_songList", m_songList);
        v("m_songItem", m_songItem);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Opens the popup on the scene's popup layer as the song-list buttons do; null when the
    // scene has none or the popup does not load.
    static MT_UIPopUpListSong* Open();

    // Registers the back key as this popup's close each time it opens.
    void UpdateView() override;
    void OnButtonBack();
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;

    PK_UISongList* SongList() const;
    PK_UISongItemCurrent* SongItem() const;

  protected:
    void Start() override;

  private:
    void SetUpList();

    Engine::NodeRef m_songList;
    Engine::NodeRef m_songItem;
    bool m_started = false;
};

} // namespace Quillfen::Purrvale::UI
