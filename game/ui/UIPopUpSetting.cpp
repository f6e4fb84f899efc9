/*
 * Connects the rows of the settings board to the code that owns each setting. Awake reads the
 * current values into the switches and gives each control a callback; from then on a flip or press
 * reaches one handler, which passes it to SoundManager, GameManager, QFPrefsDefine or LinkOpener.
 * The board keeps no copy of a switch's value: its handlers ask the owner to change, so switch and
 * owner agree only if they start from the same value. The visual offset has no callback here, so
 * Update polls it.
 */
#include "game/ui/UIPopUpSetting.h"

#include <functional>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameConfig.h"
#include "game/data/GameManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/services/review/LinkOpener.h"
#include "game/ui/ConnectClick.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIButtonStatus.h"
#include "game/ui/UIPopUpCalibration.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {
// Each check names the component type that Awake or Update later asks the same field for, so the
// two must change together.
void UIPopUpSetting::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<UIButtonStatus>(m_soundToggle, "m_soundToggle", "UIButtonStatus", context);
    CheckReferencedComponent<UIButtonStatus>(m_musicToggle, "m_musicToggle", "UIButtonStatus", context);
    CheckReferencedComponent<UIButtonStatus>(m_vibratationToggle, "m_vibratationToggle", "UIButtonStatus",
                                             context);
    CheckReferencedComponent<Engine::Button>(m_btnRate, "m_btnRate", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnTermsOfService, "m_btnTermsOfService", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnPolicy, "m_btnPolicy", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnMoreGame, "m_btnMoreGame", "Button", context);
    CheckReferencedComponent<UIButtonStatus>(m_reduceMotionToggle, "m_reduceMotionToggle", "UIButtonStatus",
                                             context);
    CheckReferencedComponent<Engine::Button>(m_btnVisualOffset, "m_btnVisualOffset", "Button", context);
    CheckReferencedComponent<Engine::Text>(m_txtVisualOffset, "m_txtVisualOffset", "Text", context);
}

// The switch callbacks carry no value; a handler simply reverses what the owner holds. The state
// given to Setup must therefore be the current one, or the switch would show the opposite from
// then on. The callbacks capture the board itself and are valid only while it lives. Both managers
// have to exist by the time the board wakes.
void UIPopUpSetting::Awake() {
    UIPopUp::Awake();
    SoundManager* sound = SoundManager::Instance();
    if (auto* row = ReferencedComponent<UIButtonStatus>(m_soundToggle))
        row->Setup(sound->IsSoundOn(), [this] { OnSwitchSoundToggle(); });
    if (auto* row = ReferencedComponent<UIButtonStatus>(m_musicToggle))
        row->Setup(sound->IsMusicOn(), [this] { OnSwitchMusicToggle(); });
    if (auto* row = ReferencedComponent<UIButtonStatus>(m_vibratationToggle))
        row->Setup(GameManager::Instance()->IsVibration(), [this] { OnSwitchVibrationToggle(); });
    ConnectClick(m_btnRate, [this] { OnBtnRate(); });
    ConnectClick(m_btnTermsOfService, [this] { OnBtnTermsOfService(); });
    ConnectClick(m_btnPolicy, [this] { OnBtnPolicy(); });
    ConnectClick(m_btnMoreGame, [this] { OnBtnMoreGame(); });
    if (auto* row = ReferencedComponent<UIButtonStatus>(m_reduceMotionToggle))
        row->Setup(QFPrefsDefine::IsReduceMotion(), [this] { OnSwitchReduceMotionToggle(); });
    ConnectClick(m_btnVisualOffset, [this] { OnBtnVisualOffset(); });
}

// Rewrites the label only when the offset differs from the one last shown. The field starts at
// -1000000 to mean nothing shown yet, so an offset of 0 still gets its label on the first call.
void UIPopUpSetting::Update() {
    const int offset = SoundManager::Instance()->VisualOffsetMs();
    if (offset == m_shownVisualOffset)
        return;
    // Recorded before the text is looked up, so a board without this row does not search for it
    // again on every frame.
    m_shownVisualOffset = offset;
    if (auto* text = ReferencedComponent<Engine::Text>(m_txtVisualOffset))
        text->SetText(UIPopUpCalibration::OffsetLabel(offset));
}

void UIPopUpSetting::OnSwitchReduceMotionToggle() {
    SoundManager::Instance()->PlayButtonSound();
    // Writes back the opposite of the stored value: false becomes true, and the next flip makes it
    // false again.
    QFPrefsDefine::SetReduceMotion(!QFPrefsDefine::IsReduceMotion());
}

void UIPopUpSetting::OnBtnVisualOffset() {
    SoundManager::Instance()->PlayButtonSound();
    // The returned popup is not needed: a changed offset comes back through SoundManager and
    // Update.
    UIPopUpManager::Instance()->CreatePopUp(UIPopUpCalibration::POPUP_PATH, PopUpAppearType::None,
                                            UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true, false, true);
}

// The click comes after the change, so turning sound off is silent and turning it on clicks.
void UIPopUpSetting::OnSwitchSoundToggle() {
    SoundManager::Instance()->ChangeSoundSetting();
    SoundManager::Instance()->PlayButtonSound();
}

void UIPopUpSetting::OnSwitchMusicToggle() {
    SoundManager::Instance()->ChangeMusicSetting();
    SoundManager::Instance()->PlayButtonSound();
}

void UIPopUpSetting::OnSwitchVibrationToggle() {
    SoundManager::Instance()->PlayButtonSound();
    GameManager::Instance()->ChangeViabrtionSetting();
}

void UIPopUpSetting::OnBtnRate() {
    SoundManager::Instance()->PlayButtonSound();
    // The address is read at the press, not in Awake, so a remote setting that changed since the
    // board woke is used.
    LinkOpener::Open(GameManager::Instance()->RemoteConfigData().URLGame, "store");
}

// This address and the two below come from GameConfig, not from the remote settings that supply
// the store page.
void UIPopUpSetting::OnBtnTermsOfService() {
    SoundManager::Instance()->PlayButtonSound();
    LinkOpener::Open(GameConfig::URL_TERM(), "terms of service");
}

void UIPopUpSetting::OnBtnPolicy() {
    SoundManager::Instance()->PlayButtonSound();
    LinkOpener::Open(GameConfig::URL_POLICY(), "privacy policy");
}

void UIPopUpSetting::OnBtnMoreGame() {
    SoundManager::Instance()->PlayButtonSound();
    LinkOpener::Open(GameConfig::MORE_GAME(), "more games");
}

// Passes true where the tooltip, which closes silently, passes false, and so plays no button sound
// of its own.
void UIPopUpSetting::OnBtnClose() {
    ClosePopUp(true);
}

} // namespace Quillfen::Purrvale::UI
