/*
 * Shows the state of a run on screen: song details, score, progress, stars and the practice label.
 * PrepareNewGame has to come before the other updates of a run, since it measures the bar that the
 * progress marker moves along and builds the score's punch tween. After that each method changes
 * its own part and skips nodes that are not set.
 */
#include "game/gameplay/MT_MainGameUI.h"

#include <charconv>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_MainGameUI::PrepareNewGame() {
    // Measured before UpdateSongSlide, which multiplies this width by the progress; while it is 0
    // the marker stays at the left edge.
    if (m_sliSongPercent)
        m_timeLineWidth = Engine::RectTransform::Require(*m_sliSongPercent.Get()).Rect().W;
    UpdateSongSlide(0);
    for (const Engine::NodeRef& star : m_animStar) {
        if (star)
            star->SetActive(false);
    }

    // The punch is built once and replayed from its start on every point.
    if (!m_animScore.IsActive() && m_txtScore) {
        // The scale is reset first so that the punch starts from and returns to normal size.
        // Without auto-kill the tween outlives its first run and can be restarted, and the pause
        // keeps it still until a score arrives.
        m_txtScore->SetLocalScale(Engine::Vec3::One());
        m_animScore = Engine::Tween::PunchScale(m_txtScore.Get(), SCORE_PUNCH, SCORE_PUNCH_DURATION,
                                                SCORE_PUNCH_VIBRATO, SCORE_PUNCH_ELASTICITY)
                          .SetAutoKill(false);
        m_animScore.Pause();
    }

    // With no current song the labels keep their former text, though they are still shown below.
    if (const auto& song = GameManager::Instance()->CurrentSong) {
        if (auto* name = UI::ReferencedComponent<Engine::Text>(m_txtSongName))
            name->SetText(song->Name);
        if (auto* author = UI::ReferencedComponent<Engine::Text>(m_txtSongAuthor)) {
            author->SetText(song->Author);
        }
    }
    DisplaySongInfo(true, false);
}

void MT_MainGameUI::DisplaySongInfo(bool isActiveInfo, bool isActiveScore) {
    if (m_txtSongName)
        m_txtSongName->SetActive(isActiveInfo);
    if (m_txtSongAuthor)
        m_txtSongAuthor->SetActive(isActiveInfo);
    if (m_txtScore)
        m_txtScore->SetActive(isActiveScore);
}

void MT_MainGameUI::DisplayProgress(bool isActive) {
    if (m_progressBar)
        m_progressBar->SetActive(isActive);
}

// Only the RGB part is taken from the argument; each text keeps its own alpha.
void MT_MainGameUI::SetTextColor(Engine::Color color) {
    for (const Engine::NodeRef& node : {m_txtSongName, m_txtSongAuthor, m_txtScore})
        if (auto* text = UI::ReferencedComponent<Engine::Text>(node))
            text->SetColor({color.r, color.g, color.b, text->Alpha()});
}

// Changes the text and replays the punch but does not make the score visible; DisplaySongInfo does
// that.
void MT_MainGameUI::UpdateScore(int score) {
    if (auto* text = UI::ReferencedComponent<Engine::Text>(m_txtScore)) {
        // Formatted on the stack: the score changes on every eaten tile.
        char digits[16];
        // The longest 32-bit value, -2147483648, takes 11 characters, so 16 are enough. to_chars
        // writes no terminator, hence the view built from the length.
        const auto end = std::to_chars(digits, digits + sizeof digits, score).ptr;
        text->SetText(std::string_view(digits, end - digits));
    }
    m_animScore.Restart();
}

void MT_MainGameUI::UpdateSongSlide(float percent) {
    if (auto* fill = UI::ReferencedComponent<Engine::Image>(m_sliSongPercent))
        fill->SetFillAmount(percent);
    if (m_timeLineEffect) {
        auto& marker = Engine::RectTransform::Require(*m_timeLineEffect.Get());
        // On a bar 400 wide, a percent of 0.25 puts the marker at x = 100.
        marker.SetAnchoredPosition({m_timeLineWidth * percent, 0});
    }
}

void MT_MainGameUI::DisplayStar(int indexStar) {
    if (indexStar < 0 || indexStar >= static_cast<int>(m_animStar.size()))
        return;
    if (Engine::Node* star = m_animStar[indexStar].Get())
        star->SetActive(true);
}

void MT_MainGameUI::Awake() {
    if (auto* close = UI::ReferencedComponent<Engine::Button>(m_btnPracticeClose))
        close->OnClick().Connect([this] {
            // Read at the moment of the tap, so the handler may be set or replaced after Awake.
            if (OnPracticeClose)
                OnPracticeClose();
        });
}

void MT_MainGameUI::DisplayPractice(int speedPercent) {
    if (Engine::Node* label = m_objPractice.Get())
        label->SetActive(speedPercent > 0);
    // Zero or less only hides the label and leaves its old text, which is rewritten before the
    // next practice run shows it.
    if (speedPercent <= 0)
        return;
    if (auto* text = UI::ReferencedComponent<Engine::Text>(m_txtPractice))
        text->SetText(ScriptLocalization::PRACTICE_RUN(speedPercent));
}

} // namespace Quillfen::Purrvale::Mewtune
