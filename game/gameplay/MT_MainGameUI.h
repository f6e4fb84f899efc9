#pragma once
#include <functional>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

namespace Quillfen::Purrvale::Mewtune {

// The gameplay screen's heads-up display: the song's name and artist before play, then the
// score (punching on every point), the song-progress bar with a marker riding its head, the
// three stars as they are won, and the key bar. The run controller drives it.
//
// Tiles fall under the HUD, so nothing of it over the field is opaque: the song bar with its
// stars and the key bar are translucent plates (a CanvasGroup at alpha 0.6 in their prefabs),
// and the score is a bare number.
//
// The prefab is Mewtune/Prefabs/MainGameUI, nested in the gameplay scene's canvas.
// Prefab fields: "m_txtSongName", "m_txtSongAuthor", "m_txtScore" (@references to Text
// nodes), "m_sliSongPercent" (@reference to a horizontally filled Image), "m_timeLineEffect"
// (@reference to the marker, a child of the bar anchored at its left edge), "m_animStar"
// (@references to the three star nodes, shown as each star is won; an Animator on them
// plays its entry state when shown), "m_progressBar" (@reference to the bar's own node; optional),
// "m_objPractice", "m_txtPractice" and "m_btnPracticeClose" (the practice label's node, its
// Text and its close Button; optional).
class MT_MainGameUI final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_MainGameUI";
    const char* TypeName() const override { return CLASS_NAME; }

    static constexpr Engine::Vec3 SCORE_PUNCH{0.1f, 0.1f, 0};
    static constexpr float SCORE_PUNCH_DURATION = 0.2f;
    static constexpr int SCORE_PUNCH_VIBRATO = 10;
    static constexpr float SCORE_PUNCH_ELASTICITY = 1;

    template <class V> void Reflect(V& v) {
        v("m_txtSongName", m_txtSongName);
        v("m_txtSongAuthor", m_txtSongAuthor);
        v("m_txtScore", m_txtScore);
        v("m_sliSongPercent", m_sliSongPercent);
        v("m_timeLineEffect", m_timeLineEffect);
        v("m_animStar", m_animStar);
        v("m_progressBar", m_progressBar);
        v("m_objPractice", m_objPractice);
        v("m_txtPractice", m_txtPractice);
        v("m_btnPracticeClose", m_btnPracticeClose);
    }

    // A new run: empty progress, no star, the current song's name and artist shown and the
    // score hidden.
    void PrepareNewGame();
    // Name and artist together, and the score, shown or hidden.
    void DisplaySongInfo(bool isActiveInfo, bool isActiveScore);
    // Shows the score and punches it, restarting a punch that is still running.
    void UpdateScore(int score);
    // The progress bar with its stars (m_progressBar, when the scene names it), shown or
    // hidden: the start view puts its currency bar in that place until the run starts.
    void DisplayProgress(bool isActive);
    // Progress 0 … 1: the bar's fill, with the marker at its head.
    void UpdateSongSlide(float percent);
    // Shows star `indexStar` (0, 1 or 2); other values are ignored.
    void DisplayStar(int indexStar);
    // The label that says a run is practice and at what speed; hidden with 0.
    void DisplayPractice(int speedPercent);
    // Runs when the practice label's close is tapped; may be empty.
    std::function<void()> OnPracticeClose;

    // The colour of the name, the artist and the score, which stand on the theme's background.
    void SetTextColor(Engine::Color color);

  protected:
    void Awake() override;

  private:
    Engine::NodeRef m_txtSongName;
    Engine::NodeRef m_txtSongAuthor;
    Engine::NodeRef m_txtScore;
    Engine::NodeRef m_sliSongPercent;
    Engine::NodeRef m_timeLineEffect;
    std::vector<Engine::NodeRef> m_animStar;
    Engine::NodeRef m_progressBar;
    Engine::NodeRef m_objPractice;
    Engine::NodeRef m_txtPractice;
    Engine::NodeRef m_btnPracticeClose;

    float m_timeLineWidth = 0;
    Engine::Tween m_animScore;
};

} // namespace Quillfen::Purrvale::Mewtune
