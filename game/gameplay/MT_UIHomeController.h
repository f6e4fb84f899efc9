#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::Mewtune {

class GameController;
class MT_UIPopUpShop;
class SkinManager;
class ThemeManager;

// The start view's controls over the gameplay scene before the first touch: the shop toggle
// and the shop-close toggle, the home button to the menu, the song-list and settings buttons
// and the currency bar. It also leads a new player once into the shop and back out (the
// first-run hint). The controls are offered once the player has finished a first song with
// a star; the run hides them all when it starts.
//
// Prefab fields: "m_btnShopToggle", "m_btnShopToggleOff", "m_btnHome", "m_btnListSong"
// (nodes with a Button), "m_shopParentContent" (where the shop is made), "m_homeControls"
// (the other controls of the view, hidden with it when the run starts: the currency bar, the
// settings button…), "m_hideInShop" (what the shop covers or replaces while it is open).
class MT_UIHomeController : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_UIHomeController";
    static constexpr float HAND_OFFSET = 33;
    static constexpr Engine::Vec2 HAND_ANGLE_OFFSET{0, 0};
    static constexpr Engine::Vec2 OPEN_SHOP_BTN_MASK{0, 0};
    static constexpr Engine::Vec2 CLOSE_SHOP_BTN_MASK{250, 250};
    static constexpr float TUT_DELAY = 0.5f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_btnShopToggle", m_btnShopToggle);
        v("m_btnShopToggleOff", m_btnShopToggleOff);
        v("m_btnHome", m_btnHome);
        v("m_btnListSong", m_btnListSong);
        v("m_shopParentContent", m_shopParentContent);
        v("m_homeControls", m_homeControls);
        v("m_hideInShop", m_hideInShop);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // The first skin change is done ("mt_changed_skin"); setting it always stores 1.
    static bool IsChangedSkin();
    static void SetChangedSkin();

    // The run controller of the scene, which the toggles drive.
    void Init(GameController& gameController) { m_gameController = &gameController; }
    // The run starts: no control of the start view is left.
    void DisableAllButtons();
    void DisableHomeButton();
    // Makes the shop the first time, shows it again afterwards, and sets it up. Null when the
    // shop does not load.
    MT_UIPopUpShop* ShowShop(GameController& gameController, SkinManager& skinManager,
                             ThemeManager& themeManager);
    // The opening slide has ended.
    void ShowShopFinished();
    // The back key while the shop shows: as the shop's close toggle.
    void OnButtonBack();
    void CheckCloseShop();
    void CloseShop();
    // The closing slide has ended.
    void HideShopFinshed();
    void OnClickListSongButton();
    void OnClickHomeButton();
    void CheckShowTut();
    void ShowCloseTut();

    MT_UIPopUpShop* PopupShop() const { return m_popupShop; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    static void SetShown(const Engine::NodeRef& node, bool shown);
    void SetShownInShop(bool shown);

    Engine::NodeRef m_btnShopToggle;
    Engine::NodeRef m_btnShopToggleOff;
    Engine::NodeRef m_btnHome;
    Engine::NodeRef m_btnListSong;
    Engine::NodeRef m_shopParentContent;
    std::vector<Engine::NodeRef> m_homeControls;
    std::vector<Engine::NodeRef> m_hideInShop;

    GameController* m_gameController = nullptr;
    MT_UIPopUpShop* m_popupShop = nullptr;
};

} // namespace Quillfen::Purrvale::Mewtune
