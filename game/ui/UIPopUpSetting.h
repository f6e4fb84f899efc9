#pragma once
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// The settings board: sound, music and vibration switches, and the links to the store page,
// the terms, the privacy policy and the maker's other games. Each switch takes effect the
// moment it is flipped and is stored at once. The board is reused, so its switches are set
// up on its first opening only and afterwards show what the player last chose.
//
// The calm effects switch softens punches and thins bursts at once; the visual offset row
// shows the offset of the audio output in use and opens its calibration screen.
//
// Prefab fields: those of UIPopUp, "m_soundToggle", "m_musicToggle", "m_vibratationToggle",
// "m_reduceMotionToggle" (nodes with a UIButtonStatus), and "m_btnRate",
// "m_btnTermsOfService", "m_btnPolicy", "m_btnMoreGame", "m_btnVisualOffset" (nodes with a
// Button), "m_txtVisualOffset" (a Text; each optional).
class UIPopUpSetting : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpSetting";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_soundToggle", m_soundToggle);
        v("m_musicToggle", m_musicToggle);
        v("m_vibratationToggle", m_vibratationToggle);
        v("m_btnRate", m_btnRate);
        v("m_btnTermsOfService", m_btnTermsOfService);
        v("m_btnPolicy", m_btnPolicy);
        v("m_btnMoreGame", m_btnMoreGame);
        v("m_reduceMotionToggle", m_reduceMotionToggle);
        v("m_btnVisualOffset", m_btnVisualOffset);
        v("m_txtVisualOffset", m_txtVisualOffset);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void OnSwitchSoundToggle();
    void OnSwitchMusicToggle();
    void OnSwitchVibrationToggle();
    void OnSwitchReduceMotionToggle();
    void OnBtnVisualOffset();
    void OnBtnRate();
    void OnBtnTermsOfService();
    void OnBtnPolicy();
    void OnBtnMoreGame();
    void OnBtnClose();

  protected:
    void Awake() override;
    // Keeps the visual offset row up to date while the calibration screen above it changes it.
    void Update() override;

  private:
    Engine::NodeRef m_soundToggle;
    Engine::NodeRef m_musicToggle;
    Engine::NodeRef m_vibratationToggle;
    Engine::NodeRef m_btnRate;
    Engine::NodeRef m_btnTermsOfService;
    Engine::NodeRef m_btnPolicy;
    Engine::NodeRef m_btnMoreGame;
    Engine::NodeRef m_reduceMotionToggle;
    Engine::NodeRef m_btnVisualOffset;
    Engine::NodeRef m_txtVisualOffset;
    int m_shownVisualOffset = -1000000;
};

} // namespace Quillfen::Purrvale::UI
