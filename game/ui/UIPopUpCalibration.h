#pragma once
#include <memory>

#include "engine/audio/SongSound.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// The visual offset calibration: a click track plays on the beat while a tile falls onto
// the cat's mouth, timed by the same song clock formula as play (so MusicTimeLatency and the
// visual offset move it exactly as they move the tiles of a song). The player nudges the
// offset, a millisecond or ten at a time, until the tile lands on each click; every change
// is stored at once for the audio output in use. The click track plays even with music
// switched off, as the screen is nothing without it; a song that was playing is paused
// while it is up.
//
// Prefab fields: those of UIPopUp, "m_tile" (the falling tile), "m_mouth" (where it lands;
// a sibling of the tile), "m_txtOffset" (a Text), "m_btnMinus10", "m_btnMinus1",
// "m_btnPlus1", "m_btnPlus10", "m_btnReset" (nodes with a Button), "m_fallDistance" (how far
// above the mouth a tile starts, in the tile's parent's units).
class UIPopUpCalibration : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpCalibration";
    static constexpr const char* POPUP_PATH = "Mewtune/Popup/UI_PopUp_Calibration";
    static constexpr const char* CLICK_TRACK = "Calibration/click_track.ogg";
    // The click track's tempo; its length is a whole number of beats, so it loops on the beat.
    static constexpr double CLICK_BPM = 90.0;
    static constexpr double BEAT_SECONDS = 60.0 / CLICK_BPM;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_tile", m_tile);
        v("m_mouth", m_mouth);
        v("m_txtOffset", m_txtOffset);
        v("m_btnMinus10", m_btnMinus10);
        v("m_btnMinus1", m_btnMinus1);
        v("m_btnPlus1", m_btnPlus1);
        v("m_btnPlus10", m_btnPlus10);
        v("m_btnReset", m_btnReset);
        v("m_fallDistance", m_fallDistance);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Moves the offset by `milliseconds` (kept within its range) and shows it.
    void Nudge(int milliseconds);
    void ResetOffset();
    // The label for an offset: "+12 ms", "0 ms", "−40 ms".
    static std::string OffsetLabel(int milliseconds);
    // How far above the mouth the tile is, as a share of the fall (1 at the top, 0 landed),
    // at a chart time of the click track.
    static double FallShare(double chartTime);
    // The click track while it plays; null before the screen first opens or without one.
    const Engine::SongSound* ClickTrack() const { return m_clickTrack.get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ShowOffset();
    void PlaceTile();

    Engine::NodeRef m_tile;
    Engine::NodeRef m_mouth;
    Engine::NodeRef m_txtOffset;
    Engine::NodeRef m_btnMinus10;
    Engine::NodeRef m_btnMinus1;
    Engine::NodeRef m_btnPlus1;
    Engine::NodeRef m_btnPlus10;
    Engine::NodeRef m_btnReset;
    float m_fallDistance = 700.0f;

    std::unique_ptr<Engine::SongSound> m_clickTrack;
    // The song was playing when the screen opened, so it goes on when it closes.
    bool m_pausedSong = false;
};

} // namespace Quillfen::Purrvale::UI
