#pragma once
#include <functional>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/cosmetics/MT_Theme.h"
#include "game/ui/MT_UIPopUp.h"

namespace Quillfen::Purrvale::Mewtune {

class ThemeManager;

// The free theme trial's popup, in one of two forms. The trial offer lends the player a
// theme they do not own for this visit of the gameplay scene; it has no close button, only
// the try button, which puts the theme on screen. The expired offer, at the next visit,
// shows that theme again and offers to buy it for its price in coins, or in ads for any
// other price type; its close button puts the applied theme back on screen.
//
// Prefab fields: those of MT_UIPopUp ("m_btnClosePopUp" is left unset: the close button is
// wired here as "m_btnClose"), "m_imgPreviewTheme" (Image), "m_btnTrial", "m_btnFree",
// "m_btnClose" (Button), "m_btnAds" (UIButtonAdsMultiView), "m_txtTitle", "m_txtMessage",
// "m_txtPrice" (Text), "m_trialFx" (the try button's highlight).
class MT_UIPopUpFreeTrial : public UI::MT_UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "MT_UIPopUpFreeTrial";
    const char* TypeName() const override { return CLASS_NAME; }

    static constexpr const char* TRIAL_TITLE = "FREE TRIAL";
    static constexpr const char* EXPIRED_TITLE = "EXPIRED";
    static constexpr const char* TRIAL_MESSAGE = "You have a trial theme offer\nYou'll love it!";
    static constexpr const char* EXPIRED_MESSAGE =
        "You free trial theme has ended\nBuy to use this theme permarnently";
    // How long the try button's highlight shows.
    static constexpr float TRIAL_FX_SECONDS = 3.0f;
    static constexpr const char* SPEND_ITEM = "mewtune_shop_theme";

    template <class V> void Reflect(V& v) {
        UI::MT_UIPopUp::Reflect(v);
        v("m_imgPreviewTheme", m_imgPreviewTheme);
        v("m_btnTrial", m_btnTrial);
        v("m_btnFree", m_btnFree);
        v("m_btnAds", m_btnAds);
        v("m_btnClose", m_btnClose);
        v("m_txtTitle", m_txtTitle);
        v("m_txtMessage", m_txtMessage);
        v("m_txtPrice", m_txtPrice);
        v("m_trialFx", m_trialFx);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void SetupTrial(ThemeManager& themeManager, const MT_Theme& theme,
                    std::function<void(int)> onChangeTheme);
    // The trial is over from here on, whatever the player answers.
    void SetupExpired(ThemeManager& themeManager, const MT_Theme& theme,
                      std::function<void(int)> onChangeTheme);

    void OnClickFreeTrialButton();
    void OnClickFreeButton();
    // A watched ad or a spent free-skip ticket.
    void OnClickAdsButton();
    void OnClickCancelUnlockTheme();

    // The back key answers as the close button does; on the trial offer, which has none, it
    // does nothing.
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;
    void TrackingShowPopup() override;
    void TrackingClosePopup() override;

    const MT_Theme& TrialTheme() const { return m_trialTheme; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

  private:
    void SetupCommon(ThemeManager& themeManager, const MT_Theme& theme,
                     std::function<void(int)> onChangeTheme);
    void SetupAdsButton();
    void ChangeTheme(int themeId);
    void Connect(const Engine::NodeRef& button, void (MT_UIPopUpFreeTrial::*handler)());
    Engine::Routine HideTrialFx();
    static void SetShown(const Engine::NodeRef& node, bool shown);
    static void SetText(const Engine::NodeRef& node, const char* text);

    Engine::NodeRef m_imgPreviewTheme;
    Engine::NodeRef m_btnTrial;
    Engine::NodeRef m_btnFree;
    Engine::NodeRef m_btnAds;
    Engine::NodeRef m_btnClose;
    Engine::NodeRef m_txtTitle;
    Engine::NodeRef m_txtMessage;
    Engine::NodeRef m_txtPrice;
    Engine::NodeRef m_trialFx;

    // The gameplay scene's; the popup lives and ends with that scene.
    ThemeManager* m_themeManager = nullptr;
    MT_Theme m_trialTheme = MT_Theme::Null;
    std::function<void(int)> m_onChangeTheme;
    Engine::RoutineHandle m_hideTrialFx;
    // One answer per offer: a second tap while the close animation plays does nothing.
    bool m_answered = false;
};

} // namespace Quillfen::Purrvale::Mewtune
