#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/PopUpAppearType.h"

namespace Engine {
class Prefab;
}

namespace Quillfen::Purrvale::UI {

class UIPopUpNotification;

// The one place that opens, reuses, orders, animates in and hides the scene's popups, and
// shows the shared dim background behind them. It lives on the scene's popup layer; the
// scene's Instance is set when the layer is made and cleared when it goes.
//
// A popup is made from a template prefab the first time it opens and is then hidden and
// shown again, never destroyed: its object is named after its template, and that name is its
// identity, so a scene holds at most one popup per template. The newest-opened popup comes
// first in the list and draws above its siblings. Ordinary popups hang under one parent and
// full-screen boards (shop, settings, tutorial) under another; the layer draws the boards,
// then the dim background, then the ordinary popups, so a message can dim a board it opens
// over.
//
// A template or asset path that does not load opens nothing: the openers return null and
// callers check. Prefab fields: "PopupCanvas", "m_objBlackBG", "m_tranParent",
// "m_tranBoardFull" (nodes), "m_prefBoardNotify" (the notification popup's prefab path).
class UIPopUpManager : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpManager";
    static constexpr float DEFAULT_APPEAR_SECONDS = 0.4f;
    // The reference portrait layout popups are drawn for.
    static constexpr float m_targetScreenHeight = 1920;
    static constexpr float m_targetScreenWidth = 1080;
    // The general popups the standard openers show.
    static constexpr const char* POPUP_SHOP = "UI_PopUp_Shop";
    static constexpr const char* POPUP_NOT_ENOUGH_COIN = "UI_PopUp_NotEnoughCoin";
    static constexpr const char* POPUP_SETTING = "Mewtune/Popup/UI_PopUp_Setting";
    // Entry animations.
    static constexpr float MOVE_DOWN_TO_UP_START_Y = -1000;
    static constexpr float MOVE_UP_TO_DOWN_START_Y = 1500;
    static constexpr float SCALE_SMALL_TO_BIG_START = 0.7f;
    static constexpr float SCALE_FROM_BUTTON_START = 0.2f;

    const char* TypeName() const override { return CLASS_NAME; }

    // The scene's popup manager; null in a scene without a popup layer.
    static UIPopUpManager* Instance() { return m_instance; }

    template <class V> void Reflect(V& v) {
        v("PopupCanvas", PopupCanvas);
        v("m_objBlackBG", m_objBlackBG);
        v("m_tranParent", m_tranParent);
        v("m_tranBoardFull", m_tranBoardFull);
        v("m_prefBoardNotify", m_prefBoardNotifyPath);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // The canvas of the popup layer.
    Engine::NodeRef PopupCanvas;

    // Opens the popup of template `obj`: shows the dim background when `hasBlackBG`, makes or
    // reuses the popup, brings it to the front and runs the entry animation. `pos` is the
    // world position ScaleFromButton starts from. `keepScale` gives a new popup scale 1, else
    // the target scale of this screen. Null when the template does not instantiate.
    Engine::Node* CreatePopUp(const Engine::Prefab& obj, PopUpAppearType appearType = PopUpAppearType::None,
                              float timeAnimationAppear = DEFAULT_APPEAR_SECONDS, Engine::Vec3 pos = {},
                              bool keepScale = true, bool hasBlackBG = true, bool isBoardFull = false);
    // The same with the template loaded from an asset path; null when it does not load.
    Engine::Node* CreatePopUp(std::string_view resourcesPath,
                              PopUpAppearType appearType = PopUpAppearType::None,
                              float timeAnimationAppear = DEFAULT_APPEAR_SECONDS, Engine::Vec3 newPos = {},
                              bool keepScale = true, bool hasBlackBG = true, bool isBoardFull = false);
    // The typed forms: the popup's controller of class T, for the opener to set it up; null
    // when nothing opened or the popup has no T.
    template <class T>
    T* CreatePopUp(const Engine::Prefab& obj, PopUpAppearType appearType = PopUpAppearType::None,
                   float timeAnimationAppear = DEFAULT_APPEAR_SECONDS, Engine::Vec3 pos = {},
                   bool keepScale = true, bool hasBlackBG = true, bool isBoardFull = false) {
        return ControllerOf<T>(
            CreatePopUp(obj, appearType, timeAnimationAppear, pos, keepScale, hasBlackBG, isBoardFull));
    }
    template <class T>
    T* CreatePopUp(std::string_view resourcesPath, PopUpAppearType appearType = PopUpAppearType::None,
                   float timeAnimationAppear = DEFAULT_APPEAR_SECONDS, Engine::Vec3 newPos = {},
                   bool keepScale = true, bool hasBlackBG = true, bool isBoardFull = false) {
        return ControllerOf<T>(CreatePopUp(resourcesPath, appearType, timeAnimationAppear, newPos, keepScale,
                                           hasBlackBG, isBoardFull));
    }
    // The step every form shares: make or reuse the popup, bring it to the front and show it,
    // with no background and no animation. `keepScale` has no default so that a call with
    // the template alone is the full form.
    Engine::Node* CreatePopUp(const Engine::Prefab& obj, bool keepScale, bool isBoardFull = false);

    // Runs an entry animation on a popup. A popup whose entry animation is still running is
    // first put at its resting place and scale, so opening it again never leaves it smaller.
    void PopUpAppear(Engine::Node* popUp, PopUpAppearType type, float timeAnimation, Engine::Vec3 pos);
    // Hides a popup, and the dim background when no popup is left showing. Popups call it
    // from UIPopUp::ClosePopUp; other code closes a popup through ClosePopUp.
    void DisablePopUp(Engine::Node* obj);
    // The back-key close: the newest popup showing closes without a click.
    void CloseNewestPopUp();
    bool IsAnyPopupActive() const;
    void DisableBlackImage();

    // Shows the notification popup with a title, a text and a callback run once after it has
    // closed (may be empty). Null when the layer has no notification template.
    UIPopUpNotification* CreateNotificationPopUp(std::string_view title, std::string_view description,
                                                 std::function<void()> action = {});

    // Openers for buttons: full-screen boards without dim background or animation. The shop
    // needs the network; offline the player is told so instead and nothing opens. The
    // not-enough-coins board shows over the ordinary popup that opened it. Each returns the
    // popup, or null when it did not open.
    Engine::Node* CreatePopUpShop();
    Engine::Node* CreatePopUpNotEnoughCoin();
    Engine::Node* CreatePopUpSetting();

    // The scale a popup opened without keepScale takes on this screen.
    Engine::Vec3 TargetScale() const { return m_targetScale; }
    // Every popup made in this scene, newest-opened first.
    std::size_t PopUpCount() const { return m_listPopUp.size(); }
    Engine::Node* PopUpAt(std::size_t index) const {
        return index < m_listPopUp.size() ? m_listPopUp[index].PopUp : nullptr;
    }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // A popup and its running entry animation.
    struct PopUpEntry {
        Engine::Node* PopUp;
        Engine::Tween Appear;
    };

    template <class T> static T* ControllerOf(Engine::Node* popUp) {
        return popUp ? popUp->GetComponent<T>() : nullptr;
    }
    // A general board: no animation, scale kept, no dim background, under the board parent.
    Engine::Node* CreateBoardFull(std::string_view resourcesPath);
    // Puts a board over the ordinary popups while one shows, else back among the boards.
    void RaiseOverOrdinaryPopUps(Engine::Node& board);
    PopUpEntry* Find(const Engine::Node* popUp);
    Engine::Node* Instantiate(const Engine::Prefab& obj, bool keepScale, bool isBoardFull) const;
    Engine::Tween StartAppear(Engine::Node& popUp, PopUpAppearType type, float timeAnimation,
                              Engine::Vec3 pos) const;

    static inline UIPopUpManager* m_instance = nullptr;

    Engine::NodeRef m_objBlackBG;
    Engine::NodeRef m_tranParent;
    Engine::NodeRef m_tranBoardFull;
    std::string m_prefBoardNotifyPath;
    std::shared_ptr<const Engine::Prefab> m_prefBoardNotify;
    std::vector<PopUpEntry> m_listPopUp;
    float m_targetScaleX = 1;
    Engine::Vec3 m_targetScale = Engine::Vec3::One();
};

} // namespace Quillfen::Purrvale::UI
