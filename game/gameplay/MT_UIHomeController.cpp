/*
 * Drives the start view's buttons and the view's side of opening and closing the shop. Awake wires
 * the clicks; the two shop toggles only ask the GameController, while ShowShop, ShowShopFinished,
 * CloseShop and HideShopFinshed change the view, in that order over one visit to the shop. The
 * shop is built at its first opening and kept in m_popupShop for later ones. The close toggle
 * being active doubles as the sign that the shop is open, and the back key relies on it. Start
 * chooses between a view without shop toggles, the first-run hint and the plain view.
 */
#include "game/gameplay/MT_UIHomeController.h"

#include "engine/core/Log.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventCallback.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_UIPopUpShop.h"
#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/gameplay/TutManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"
#include "game/ui/MT_UIPopUpListSong.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

using UI::CheckReferencedComponent;
using UI::ReferencedComponent;

void MT_UIHomeController::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::Button>(m_btnShopToggle, "m_btnShopToggle", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnShopToggleOff, "m_btnShopToggleOff", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnHome, "m_btnHome", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnListSong, "m_btnListSong", "Button", context);
}

// An unset preference reads as 0, so a new player counts as not having changed the skin.
// MT_TrialThemeManager::CheckFreeTrial reads the same key and offers no trial while it is 0.
bool MT_UIHomeController::IsChangedSkin() {
    return Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::MT_CHANGED_SKIN, 0) != 0;
}

void MT_UIHomeController::SetChangedSkin() {
    Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MT_CHANGED_SKIN, 1);
}

// A reference that resolves to no node is skipped, so callers need not test it first.
void MT_UIHomeController::SetShown(const Engine::NodeRef& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

void MT_UIHomeController::Awake() {
    // The toggle handlers test m_gameController at click time because it is null until Init has
    // run; before that a click does nothing.
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnShopToggle))
        button->OnClick().Connect([this] {
            if (m_gameController)
                m_gameController->ShowShop();
        });
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnShopToggleOff))
        button->OnClick().Connect([this] {
            if (m_gameController)
                m_gameController->CheckCloseShop();
        });
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnHome))
        button->OnClick().Connect([this] { OnClickHomeButton(); });
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnListSong))
        button->OnClick().Connect([this] { OnClickListSongButton(); });
    // Hidden until ShowShopFinished, so the shop cannot be asked to close before it has opened.
    SetShown(m_btnShopToggleOff, false);
}

void MT_UIHomeController::Start() {
    // A replay's start view is the one its run had: the same buttons, the same hint.
    const ReplayDataModel* replay = GameManager::Instance()->Replay.get();
    const bool firstJoin =
        replay ? replay->Start.FirstJoin
               : Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 0) == 0;
    // With FIRST_END_GAME_MEW_TUNE at 1 and MT_CHANGED_SKIN at 0 the toggle stays and the hint
    // starts; with both at 1 the view is left as it is.
    if (!firstJoin) {
        if (!(replay ? replay->Start.ChangedSkin : IsChangedSkin()))
            CheckShowTut();
        return;
    }
    // A first run loses only the shop toggles here; the home and song-list buttons are not
    // touched.
    SetShown(m_btnShopToggle, false);
    SetShown(m_btnShopToggleOff, false);
}

void MT_UIHomeController::DisableAllButtons() {
    SetShown(m_btnShopToggle, false);
    SetShown(m_btnHome, false);
    // The rest of the start view goes with them: nothing of it is for a run under way.
    SetShown(m_btnListSong, false);
    for (const Engine::NodeRef& control : m_homeControls)
        SetShown(control, false);
}

void MT_UIHomeController::DisableHomeButton() {
    SetShown(m_btnHome, false);
}

// `shown` is the state of the listed nodes, not of the shop: ShowShop passes false and
// HideShopFinshed passes true.
void MT_UIHomeController::SetShownInShop(bool shown) {
    for (const Engine::NodeRef& node : m_hideInShop)
        SetShown(node, shown);
}

MT_UIPopUpShop* MT_UIHomeController::ShowShop(GameController& gameController, SkinManager& skinManager,
                                              ThemeManager& themeManager) {
    SetShown(m_btnHome, false);
    SetShown(m_btnShopToggle, false);
    SetShownInShop(false);
    // m_popupShop stays null unless both the node and its shop component were made, so after a
    // failure the next call loads again.
    if (!m_popupShop) {
        std::string error;
        Engine::Node* node =
            Engine::Prefab::Instantiate(MT_UIPopUpShop::PATH, m_shopParentContent.Get(), &error);
        m_popupShop = node ? node->GetComponent<MT_UIPopUpShop>() : nullptr;
        if (!m_popupShop) {
            Engine::Log::Error("MT_UIHomeController: the shop does not load: " + error);
            // A node without the shop component would otherwise stay under the parent, and the
            // next attempt would add another beside it.
            if (node)
                Engine::Node::Destroy(node);
            return nullptr;
        }
        node->SetLocalScale(Engine::Vec3::One());
    } else {
        m_popupShop->GetNode()->SetActive(true);
    }
    // Runs at each opening, so a reused shop is also given the controller and managers passed this
    // time.
    m_popupShop->SetUp(gameController, skinManager, themeManager);
    return m_popupShop;
}

void MT_UIHomeController::ShowShopFinished() {
    SetShown(m_btnShopToggleOff, true);
    // The shop is no popup of the popup stack: while its close toggle shows, the back key
    // does what the toggle does.
    GameManager::Instance()->AddButtonBackAction(
        EventCallback::Bind<&MT_UIHomeController::OnButtonBack>(this));
}

// CloseShop hides the toggle, so a toggle still active after the request means that CloseShop has
// not run, and the back action is registered again.
void MT_UIHomeController::OnButtonBack() {
    if (m_gameController)
        m_gameController->CheckCloseShop();
    // Still open (the last-chance offer of a previewed item is up): a later back closes it.
    if (const Engine::Node* toggle = m_btnShopToggleOff.Get(); toggle && toggle->ActiveSelf())
        GameManager::Instance()->AddButtonBackAction(
            EventCallback::Bind<&MT_UIHomeController::OnButtonBack>(this));
}

void MT_UIHomeController::CheckCloseShop() {
    if (m_popupShop)
        m_popupShop->CheckCloseShop();
}

// Undoes ShowShopFinished: the toggle and the back action go together. Without the removal, a shop
// closed by its toggle would leave the back key bound to it. The home button and the shop toggle
// return only in HideShopFinshed.
void MT_UIHomeController::CloseShop() {
    SetShown(m_btnShopToggleOff, false);
    GameManager::Instance()->RemoveButtonBackAction(
        EventCallback::Bind<&MT_UIHomeController::OnButtonBack>(this));
}

void MT_UIHomeController::HideShopFinshed() {
    SetShown(m_btnShopToggle, true);
    SetShown(m_btnHome, true);
    SetShownInShop(true);
}

void MT_UIHomeController::OnClickListSongButton() {
    SoundManager::Instance()->PlayButtonSound();
    UI::MT_UIPopUpListSong::Open();
}

void MT_UIHomeController::OnClickHomeButton() {
    SoundManager::Instance()->PlayButtonSound();
    QFSceneManager::Instance()->LoadScene(SceneID::MenuHome, {}, true);
}

// The first-run hint.

void MT_UIHomeController::CheckShowTut() {
    MT_UIPopUpTutorial* tutorial = TutManager::Tut();
    if (!tutorial)
        return;
    // Tapping the highlighted toggle opens the shop (the toggle's own click); then the shop
    // points at a skin, and choosing it leads to the way back.
    tutorial->Setup(
        m_btnShopToggle.Get(),
        [this] {
            // Relies on the toggle's own click having opened the shop by now. If the shop did not
            // load or is hidden, the hint ends here.
            if (m_popupShop && m_popupShop->GetNode()->ActiveSelf())
                m_popupShop->TutSelectSkin([this] { ShowCloseTut(); });
        },
        HAND_OFFSET, HAND_ANGLE_OFFSET.y, ScriptLocalization::TUT_OPEN_SHOP(), OPEN_SHOP_BTN_MASK, TUT_DELAY);
}

void MT_UIHomeController::ShowCloseTut() {
    MT_UIPopUpTutorial* tutorial = TutManager::Tut();
    if (!tutorial)
        return;
    // The last step of the hint: the callback is empty, so nothing follows it.
    tutorial->Setup(m_btnShopToggleOff.Get(), {}, HAND_OFFSET, HAND_ANGLE_OFFSET.y,
                    ScriptLocalization::TUT_CLOSE_SHOP(), CLOSE_SHOP_BTN_MASK, TUT_DELAY);
}

} // namespace Quillfen::Purrvale::Mewtune
