#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/MT_UIPopUp.h"

namespace Engine {
class Sprite;
}

namespace Quillfen::Purrvale::Mewtune {

class GameController;

// The offer made after a staged miss: go on from the missed tile for free (the first run),
// for coins, or for watching a rewarded video, or decline with the no-thanks button. A
// countdown runs meanwhile; it is frozen while a video is fetched or shown, a tap outside the
// panel takes a second off it, and when it runs out the offer is declined.
//
// The popup ends exactly once, in one of two ways, whatever the player taps and in whatever
// order callbacks arrive: a continue (its close animation plays, then the run waits in
// Continue for the next touch) or a decline (it closes at once and the run ends). Once a
// continue is committed (a coin payment started, the free continue chosen, a video's reward
// earned) the countdown stops and nothing else can end it; coins are spent only on a continue
// that then always happens, even when the popup is hidden before its close animation ends. A
// popup hidden from outside before the player chose (the back key) declines.
//
// Prefab fields: those of MT_UIPopUp (no close button: the no-thanks button is wired here),
// "m_continuePrice"; buttons "m_imgBtnCoin" (Image and Button), "m_btnAdsGroup",
// "m_btnNothank", "m_btnFreeSkipAds", "m_btnOutside" (Button); "m_sprBtnCoin" and
// "m_sprBtnCoinFree" (sprite paths of the coin button's priced and free looks), with
// "m_objCoinPrice" and "m_objCoinFree" (what each look shows on the button, optional) and
// "m_txtPrice" (Text, optional); "m_txtTime" (Text), "m_imgTimeRing" (a filled Image);
// "m_imgStars" (three Images), "m_starEmpty", "m_starFull" (sprite paths);
// "m_sliSongPercent" (a filled Image), "m_timeLineEffect" (its head marker);
// "m_canvasNotifyAds" (CanvasGroup), "m_touchCover"; "m_currencyAnimate" (optional: a node
// with an ICurrencyAnimate that shows the payment on the popup's currency bar).
class MT_UIPopUpContinue : public UI::MT_UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "MT_UIPopUpContinue";
    const char* TypeName() const override { return CLASS_NAME; }

    static constexpr float TIME_CLOSE = 5.0f;
    static constexpr int DEFAULT_CONTINUE_PRICE = 200;
    static constexpr float OUTSIDE_TAP_SECONDS = 1.0f;
    static constexpr const char* CLOCK_SOUND = "event:/Mewtune/clockCountDown";
    // The clock clip's length: it is played again each time it has run out.
    static constexpr float CLOCK_SOUND_REPEAT = 2.8f;
    // The analytics event and the spending item of a continue.
    static constexpr const char* CONTINUE_EVENT = "mewtune_continue";
    static constexpr const char* CONTINUE_ITEM = "mewtune_continue";
    static constexpr const char* EVENT_ID = "id";
    // The no-video notice fades in, stays, and fades out.
    static constexpr float NOTICE_FADE_IN = 0.4f;
    static constexpr float NOTICE_STAY = 2.0f;
    static constexpr float NOTICE_FADE_OUT = 1.0f;
    // The payment animation runs well within this; a continue that was paid for goes ahead
    // after it even when the animation never reports its end.
    static constexpr float SPEND_ANIMATION_LIMIT = 2.0f;

    enum class Resolution { None, Continue, Decline };

    template <class V> void Reflect(V& v) {
        UI::MT_UIPopUp::Reflect(v);
        v("m_continuePrice", m_continuePrice);
        v("m_imgBtnCoin", m_imgBtnCoin);
        v("m_sprBtnCoin", m_sprBtnCoin);
        v("m_sprBtnCoinFree", m_sprBtnCoinFree);
        v("m_objCoinPrice", m_objCoinPrice);
        v("m_objCoinFree", m_objCoinFree);
        v("m_txtPrice", m_txtPrice);
        v("m_btnAdsGroup", m_btnAdsGroup);
        v("m_btnNothank", m_btnNothank);
        v("m_btnFreeSkipAds", m_btnFreeSkipAds);
        v("m_btnOutside", m_btnOutside);
        v("m_txtTime", m_txtTime);
        v("m_imgTimeRing", m_imgTimeRing);
        v("m_imgStars", m_imgStars);
        v("m_starEmpty", m_starEmpty);
        v("m_starFull", m_starFull);
        v("m_sliSongPercent", m_sliSongPercent);
        v("m_timeLineEffect", m_timeLineEffect);
        v("m_canvasNotifyAds", m_canvasNotifyAds);
        v("m_touchCover", m_touchCover);
        v("m_currencyAnimate", m_currencyAnimate);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Called by the miss routine right after the popup opens; `songPercent` is the run's
    // progress (0–1).
    void Setup(GameController& gameController, float songPercent);

    void OnButtonContinueCoin();
    void OnButtonReviveAds();
    // The free-skip ticket continue: one ticket for a continue. Its button stays hidden here.
    void OnButtonFreeSkipAds();
    void OnButtonClose();
    void OnButtonOutside();

    // The end of the close animation: the run continues, then the popup hides silently.
    void DisablePopUp() override;
    // Any close: a popup closed before the player chose declines, and one closed after a
    // continue was committed still continues.
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;

    float CountdownTime() const { return m_countdownTime; }
    bool IsViewingAds() const { return m_isViewingAds; }
    Resolution GetResolution() const { return m_resolution; }
    int ContinuePrice() const { return m_continuePrice; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    bool IsReplay() const;
    // Commits the popup to one ending; false when it already has one.
    bool Resolve(Resolution resolution);
    // Plays the close animation, whose end (DisablePopUp) continues the run; once only.
    void CloseWithContinue();
    // The no-thanks path: closes at once, then the run ends.
    void Decline(bool hasSound);
    // Runs the run's continue once, for a committed continue.
    void FinishContinue();

    void ShowTime();
    void StopClock();
    Engine::Routine ClockSound();
    Engine::Routine SpendAnimationLimit();
    void ShowNoVideoNotice();
    void EndViewingAds();
    // The coin payment on the currency bar; runs `done` at once without an animation.
    void PlaySpendAnimation(std::function<void()> done);

    void Connect(const Engine::NodeRef& button, void (MT_UIPopUpContinue::*handler)());
    static void SetShown(const Engine::NodeRef& node, bool shown);

    // Scene values.
    int m_continuePrice = DEFAULT_CONTINUE_PRICE;
    Engine::NodeRef m_imgBtnCoin;
    std::string m_sprBtnCoin;
    std::string m_sprBtnCoinFree;
    Engine::NodeRef m_objCoinPrice;
    Engine::NodeRef m_objCoinFree;
    Engine::NodeRef m_txtPrice;
    Engine::NodeRef m_btnAdsGroup;
    Engine::NodeRef m_btnNothank;
    Engine::NodeRef m_btnFreeSkipAds;
    Engine::NodeRef m_btnOutside;
    Engine::NodeRef m_txtTime;
    Engine::NodeRef m_imgTimeRing;
    std::vector<Engine::NodeRef> m_imgStars;
    std::string m_starEmpty;
    std::string m_starFull;
    Engine::NodeRef m_sliSongPercent;
    Engine::NodeRef m_timeLineEffect;
    Engine::NodeRef m_canvasNotifyAds;
    Engine::NodeRef m_touchCover;
    Engine::NodeRef m_currencyAnimate;

    std::shared_ptr<const Engine::Sprite> m_spriteBtnCoin;
    std::shared_ptr<const Engine::Sprite> m_spriteBtnCoinFree;
    std::shared_ptr<const Engine::Sprite> m_spriteStarEmpty;
    std::shared_ptr<const Engine::Sprite> m_spriteStarFull;

    // The run; it lives as long as the scene, as this popup does.
    GameController* m_gameController = nullptr;
    float m_timeClose = TIME_CLOSE;
    float m_countdownTime = TIME_CLOSE;
    bool m_isViewingAds = false;
    bool m_isAutoClose = false;
    bool m_isFirstJoin = false;
    // The loading overlay was raised for the video being fetched.
    bool m_isLoadingShown = false;
    Resolution m_resolution = Resolution::None;
    bool m_isClosing = false;
    bool m_isContinued = false;
    int m_shownSeconds = -1;
    Engine::RoutineHandle m_clockSound;
    Engine::Tween m_notice;
};

} // namespace Quillfen::Purrvale::Mewtune
