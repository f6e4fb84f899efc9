#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen {

// The full-screen clip our rewarded-video provider plays: the cat, in one of its skins,
// showing off one of the game's themes, with the seconds left and a close button. Each play
// shows the next theme and the next skin of the lists the prefab gives. The clip counts
// down on the unscaled clock and holds still while the app is in the background; it ends
// watched when the count reaches 0 and skipped when the player closes it first.
//
// Prefab fields: "m_screen" (the node shown while the clip plays), "m_background" (an
// Image), "m_cat" (a RigRenderer), "m_txtCaption" and "m_txtCountdown" (Texts), "m_btnClose"
// (a Button), "m_themeNames", "m_skinNames" (names to pick from), "m_captionFormat" (the
// caption, with "{theme_name}" standing for the theme), "m_catAnimation".
class UIRewardedVideoClip : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIRewardedVideoClip";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_screen", m_screen);
        v("m_background", m_background);
        v("m_cat", m_cat);
        v("m_txtCaption", m_txtCaption);
        v("m_txtCountdown", m_txtCountdown);
        v("m_btnClose", m_btnClose);
        v("m_themeNames", m_themeNames);
        v("m_skinNames", m_skinNames);
        v("m_captionFormat", m_captionFormat);
        v("m_catAnimation", m_catAnimation);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Plays the clip for `seconds`; `ended` runs once, with whether it was watched to the end.
    void Play(float seconds, std::function<void(bool watchedToEnd)> ended);
    // Ends the clip without an outcome: the one who played it is gone.
    void Stop();
    void SetPaused(bool paused) { m_isPaused = paused; }
    bool IsPlaying() const { return static_cast<bool>(m_ended); }

    // The close button: ends the clip as skipped.
    void OnButtonClose();

  protected:
    void Awake() override;

  private:
    void DressUp();
    Engine::Routine Countdown(float seconds);
    void ShowSecondsLeft(double secondsLeft);
    void End(bool watchedToEnd);

    Engine::NodeRef m_screen;
    Engine::NodeRef m_background;
    Engine::NodeRef m_cat;
    Engine::NodeRef m_txtCaption;
    Engine::NodeRef m_txtCountdown;
    Engine::NodeRef m_btnClose;
    std::vector<std::string> m_themeNames;
    std::vector<std::string> m_skinNames;
    std::string m_captionFormat;
    std::string m_catAnimation;

    std::function<void(bool)> m_ended;
    Engine::RoutineHandle m_countdown;
    bool m_isPaused = false;
    int m_shownSeconds = -1;
    int m_plays = 0;
};

} // namespace Quillfen
