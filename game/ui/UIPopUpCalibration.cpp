/*
 * Lets the player match what is seen to what is heard: a tile falls onto a mouth in time with a
 * looping beat while buttons shift the visual offset kept by SoundManager. Opening pauses a
 * playing song and starts the click track; closing stops the track and resumes the song. Each
 * frame the track's heard position becomes chart time, then a share of the fall, then the tile's
 * height.
 */
#include "game/ui/UIPopUpCalibration.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/BytesAsset.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/ScriptLocalization.h"
#include "game/ui/ConnectClick.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {
void UIPopUpCalibration::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Text>(m_txtOffset, "m_txtOffset", "Text", context);
    CheckReferencedComponent<Engine::Button>(m_btnMinus10, "m_btnMinus10", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnMinus1, "m_btnMinus1", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnPlus1, "m_btnPlus1", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnPlus10, "m_btnPlus10", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnReset, "m_btnReset", "Button", context);
}

void UIPopUpCalibration::Awake() {
    UIPopUp::Awake();
    ConnectClick(m_btnMinus10, [this] { Nudge(-10); });
    ConnectClick(m_btnMinus1, [this] { Nudge(-1); });
    ConnectClick(m_btnPlus1, [this] { Nudge(1); });
    ConnectClick(m_btnPlus10, [this] { Nudge(10); });
    ConnectClick(m_btnReset, [this] { ResetOffset(); });
}

void UIPopUpCalibration::OnEnable() {
    UIPopUp::OnEnable();
    ShowOffset();
    SoundManager* sound = SoundManager::Instance();
    // Remembers whether this popup did the pausing, so that OnDisable resumes only a song that was
    // playing on opening.
    m_pausedSong = sound->IsSongPlaying();
    if (m_pausedSong)
        sound->SetPauseSong(true);
    // Loaded on the first opening and kept for later ones. After a failure it stays null, so the
    // next opening tries again and the tile rests on the mouth meanwhile.
    if (!m_clickTrack) {
        const auto asset = Engine::Resources::Load<Engine::BytesAsset>(CLICK_TRACK);
        if (asset) {
            Engine::SongSound::CreateResult created = Engine::SongSound::CreateFromBytes(asset->Bytes);
            m_clickTrack = std::move(created.Sound);
            if (!m_clickTrack)
                Engine::Log::Error("calibration: the click track cannot be played: " + created.Error);
        } else {
            Engine::Log::Error(std::string("calibration: no click track at ") + CLICK_TRACK);
        }
    }
    if (m_clickTrack)
        m_clickTrack->Play(0.0);
    // Places the tile now, so it does not show at its old position before the first Update.
    PlaceTile();
}

void UIPopUpCalibration::OnDisable() {
    // The clicks stop before the song resumes, so the two do not overlap.
    if (m_clickTrack)
        m_clickTrack->Stop();
    if (m_pausedSong)
        SoundManager::Instance()->SetPauseSong(false);
    m_pausedSong = false;
    UIPopUp::OnDisable();
}

void UIPopUpCalibration::Update() {
    PlaceTile();
}

double UIPopUpCalibration::FallShare(double chartTime) {
    // The tile lands at each beat and the next one starts at the top at once.
    const double sinceClick = chartTime - std::floor(chartTime / BEAT_SECONDS) * BEAT_SECONDS;
    // The share of the fall still to go. With a beat of 0.5 s, a time of 1.2 is 0.2 past the click
    // and gives 1 - 0.4 = 0.6; exactly on a beat gives 0. Because floor rounds down, times before
    // zero work too: -0.1 is 0.4 past a beat and gives 0.2.
    return sinceClick <= 0.0 ? 0.0 : 1.0 - sinceClick / BEAT_SECONDS;
}

void UIPopUpCalibration::PlaceTile() {
    Engine::Node* tile = m_tile.Get();
    Engine::Node* mouth = m_mouth.Get();
    if (!tile || !mouth)
        return;
    // No click track, no clock: the tile waits on the mouth.
    double share = 0.0;
    if (m_clickTrack) {
        const double rate = m_clickTrack->Rate();
        // The heard position is in milliseconds and is divided into seconds first. Using the
        // track's own clock, not frame time, keeps slow frames from making the tile drift.
        share =
            FallShare(SoundManager::Instance()->ChartTimeFromHeard(m_clickTrack->HeardMs() / 1000.0, rate));
    }
    Engine::Vec3 position = tile->LocalPosition();
    // A share of 0 puts the tile on the mouth and 1 a full m_fallDistance from it. Both heights
    // are local, so the two nodes need parents with the same vertical space.
    position.y = mouth->LocalPosition().y + static_cast<float>(share) * m_fallDistance;
    tile->SetLocalPosition(position);
}

void UIPopUpCalibration::Nudge(int milliseconds) {
    SoundManager* sound = SoundManager::Instance();
    sound->SetVisualOffsetMs(sound->VisualOffsetMs() + milliseconds);
    sound->PlayButtonSound();
    // The label reads the offset back from SoundManager, so it shows the value held there and not
    // a sum made here.
    ShowOffset();
}

void UIPopUpCalibration::ResetOffset() {
    SoundManager* sound = SoundManager::Instance();
    sound->SetVisualOffsetMs(0);
    sound->PlayButtonSound();
    ShowOffset();
}

std::string UIPopUpCalibration::OffsetLabel(int milliseconds) {
    if (milliseconds > 0)
        return ScriptLocalization::MILLISECONDS("+" + std::to_string(milliseconds));
    // The minus sign is added by hand and the number negated, so -15 becomes a true minus sign and
    // "15", without a second hyphen.
    if (milliseconds < 0)
        return ScriptLocalization::MILLISECONDS("\u2212" + std::to_string(-milliseconds));
    return ScriptLocalization::MILLISECONDS("0");
}

void UIPopUpCalibration::ShowOffset() {
    if (auto* text = ReferencedComponent<Engine::Text>(m_txtOffset))
        text->SetText(OffsetLabel(SoundManager::Instance()->VisualOffsetMs()));
}

} // namespace Quillfen::Purrvale::UI
