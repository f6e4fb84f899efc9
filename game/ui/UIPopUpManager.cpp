/*
 * Creates popups from prefabs, keeps them in a list with the newest first, and plays their opening
 * animations over a shared dim background. Every CreatePopUp overload ends in the one that reuses
 * or instantiates a node, moves it to the front of the list and activates it; the animation
 * follows. The back key handler walks the same list to find what to close. Ordinary popups and
 * full boards hang under two different parents, and the scale worked out in Awake must exist
 * before a popup is instantiated with it.
 */
#include "game/ui/UIPopUpManager.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Sequence.h"
#include "engine/core/Log.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/ui/FocusNavigator.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/ui/UIPopUp.h"
#include "game/ui/UIPopUpNotification.h"

namespace Quillfen::Purrvale::UI {

void UIPopUpManager::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    const std::pair<const Engine::NodeRef*, const char*> required[] = {{&m_objBlackBG, "m_objBlackBG"},
                                                                       {&m_tranParent, "m_tranParent"},
                                                                       {&m_tranBoardFull, "m_tranBoardFull"}};
    for (const auto& [reference, field] : required)
        if (!*reference)
            context.Fail(std::string("field '") + field + "' must name a node of the popup layer");
    m_prefBoardNotify = context.Load<Engine::Prefab>(m_prefBoardNotifyPath, "m_prefBoardNotify");
}

void UIPopUpManager::Awake() {
    m_instance = this;
    // The back key closes the newest popup before anything else hears it.
    GameManager::SetPopUpBackHandler([this] {
        // A binding waiting for its key takes the back key too.
        if (Engine::FocusNavigator::Suspended())
            return true;
        // False hands the back key on when no popup is showing; true reports it as used.
        if (!IsAnyPopupActive())
            return false;
        CloseNewestPopUp();
        return true;
    });
    // Tall screens show popups at their layout size; on wider ones (tablets) a popup laid out
    // for the full 1920 height is shrunk to fit.
    const float screenRatio =
        static_cast<float>(Engine::Screen::Height()) / static_cast<float>(Engine::Screen::Width());
    // The factor is the screen's height-to-width ratio over the layout's, never above 1. With a
    // layout ratio of 2.0, a screen ratio of 1.5 gives 0.75, while 2.5 would give 1.25 and is held
    // at 1.
    m_targetScaleX = std::min(screenRatio / (m_targetScreenHeight / m_targetScreenWidth), 1.0f);
    m_targetScale = {m_targetScaleX, m_targetScaleX, 1};
}

void UIPopUpManager::OnDestroy() {
    // If another manager has since become the instance, the back handler is its own and must stay
    // in place.
    if (m_instance == this) {
        m_instance = nullptr;
        GameManager::SetPopUpBackHandler({});
    }
}

// The pointer leads into the list's storage, so it holds only until the list is next reordered or
// added to.
UIPopUpManager::PopUpEntry* UIPopUpManager::Find(const Engine::Node* popUp) {
    auto it = std::find_if(m_listPopUp.begin(), m_listPopUp.end(),
                           [popUp](const PopUpEntry& entry) { return entry.PopUp == popUp; });
    return it == m_listPopUp.end() ? nullptr : &*it;
}

Engine::Node* UIPopUpManager::CreatePopUp(const Engine::Prefab& obj, PopUpAppearType appearType,
                                          float timeAnimationAppear, Engine::Vec3 pos, bool keepScale,
                                          bool hasBlackBG, bool isBoardFull) {
    Engine::Node* popUp = CreatePopUp(obj, keepScale, isBoardFull);
    if (!popUp)
        return nullptr;
    // Shown only once there is a popup to dim for, so a template that fails leaves no dim
    // screen behind. Its place in the drawing order never changes.
    if (Engine::Node* background = m_objBlackBG.Get(); hasBlackBG && background)
        background->SetActive(true);
    if (appearType != PopUpAppearType::None)
        PopUpAppear(popUp, appearType, timeAnimationAppear, pos);
    return popUp;
}

Engine::Node* UIPopUpManager::CreatePopUp(std::string_view resourcesPath, PopUpAppearType appearType,
                                          float timeAnimationAppear, Engine::Vec3 newPos, bool keepScale,
                                          bool hasBlackBG, bool isBoardFull) {
    // Resources logs once why a path does not load.
    std::shared_ptr<const Engine::Prefab> obj = Engine::Resources::Load<Engine::Prefab>(resourcesPath);
    if (!obj)
        return nullptr;
    return CreatePopUp(*obj, appearType, timeAnimationAppear, newPos, keepScale, hasBlackBG, isBoardFull);
}

// Keeps one instance per template name. Reopening a popup brings back the same node, with whatever
// state its components still hold.
Engine::Node* UIPopUpManager::CreatePopUp(const Engine::Prefab& obj, bool keepScale, bool isBoardFull) {
    // Instances are named after their template, so the name finds the popup made before.
    auto it = std::find_if(m_listPopUp.begin(), m_listPopUp.end(),
                           [&obj](const PopUpEntry& entry) { return entry.PopUp->Name() == obj.Name(); });
    if (it != m_listPopUp.end()) {
        // Moves the found entry to the front and leaves the others in order: with A, B, C listed,
        // reopening C gives C, A, B. CloseNewestPopUp depends on this order.
        std::rotate(m_listPopUp.begin(), it, it + 1);
    } else {
        Engine::Node* made = Instantiate(obj, keepScale, isBoardFull);
        if (!made)
            return nullptr;
        // A popup enters the list only once it has been made, so the entries never hold a null
        // node and can be used without a check.
        m_listPopUp.insert(m_listPopUp.begin(), PopUpEntry{made, {}});
    }
    Engine::Node* popUp = m_listPopUp.front().PopUp;
    popUp->SetAsLastSibling();
    // Opens a hidden popup (its activation hook runs); a popup already showing stays as it is.
    popUp->SetActive(true);
    return popUp;
}

Engine::Node* UIPopUpManager::Instantiate(const Engine::Prefab& obj, bool keepScale, bool isBoardFull) const {
    Engine::Node* parent = (isBoardFull ? m_tranBoardFull : m_tranParent).Get();
    std::string error;
    std::unique_ptr<Engine::Node> popUp = Engine::Prefab::InstantiateDetached(obj, &error);
    // Either failure ends here: the template did not instantiate, or the chosen parent is missing.
    // In the second case the detached node is destroyed with its unique_ptr on return.
    if (!popUp || !parent) {
        Engine::Log::Error("UIPopUpManager: popup " + obj.Name() +
                           " cannot open: " + (popUp ? "the popup layer has no parent for it" : error));
        return nullptr;
    }
    // Attached hidden and scaled, so its first activation sees it as it will be shown.
    popUp->SetActive(false);
    popUp->SetLocalScale(keepScale ? Engine::Vec3::One() : m_targetScale);
    // Ownership passes to the node tree; the returned pointer only refers to the popup.
    return Engine::Node::Attach(std::move(popUp), parent);
}

void UIPopUpManager::PopUpAppear(Engine::Node* popUp, PopUpAppearType type, float timeAnimation,
                                 Engine::Vec3 pos) {
    if (!popUp)
        return;
    PopUpEntry* entry = Find(popUp);
    // A node outside the list is still animated, but its tween is not kept, so a later call cannot
    // stop it.
    if (!entry) {
        StartAppear(*popUp, type, timeAnimation, pos);
        return;
    }
    // The earlier tween goes before the new one sets its starting pose. Otherwise two tweens would
    // drive the same node, and ScaleSmallToBig, which reads the current scale as its goal, could
    // take a half-grown one.
    entry->Appear.Kill(true);
    entry->Appear = StartAppear(*popUp, type, timeAnimation, pos);
}

Engine::Tween UIPopUpManager::StartAppear(Engine::Node& popUp, PopUpAppearType type, float timeAnimation,
                                          Engine::Vec3 pos) const {
    Engine::Tween appear;
    switch (type) {
    case PopUpAppearType::None:
        return appear;
    case PopUpAppearType::MoveDownToUp:
    case PopUpAppearType::MoveUpToDown: {
        const float startY =
            type == PopUpAppearType::MoveDownToUp ? MOVE_DOWN_TO_UP_START_Y : MOVE_UP_TO_DOWN_START_Y;
        // Both slides end at local y 0 and differ only in where they start; x is set to 0 and z is
        // kept.
        popUp.SetLocalPosition({0, startY, popUp.LocalPosition().z});
        appear = Engine::Tween::LocalMoveY(&popUp, 0, timeAnimation).SetEase(Engine::Ease::OutQuad);
        break;
    }
    case PopUpAppearType::ScaleSmallToBig: {
        // The scale the popup has now is the one it grows back to, so both kept and fitted scales
        // survive. With a start factor of 0.5, a popup at 0.8 would run from 0.4 to 0.8.
        const Engine::Vec3 scale = popUp.LocalScale();
        popUp.SetLocalScale(
            {scale.x * SCALE_SMALL_TO_BIG_START, scale.y * SCALE_SMALL_TO_BIG_START, scale.z});
        appear = Engine::Tween::Scale(&popUp, scale, timeAnimation).SetEase(Engine::Ease::OutQuad);
        break;
    }
    // Grows out of the given world position while moving to the origin, both over the same time.
    // It ends at the fitted scale even for a popup created with keepScale.
    case PopUpAppearType::ScaleFromButton:
        popUp.SetWorldPosition(pos);
        popUp.SetLocalScale({SCALE_FROM_BUTTON_START, SCALE_FROM_BUTTON_START, 1});
        appear = Engine::Sequence::Create()
                     .Append(Engine::Tween::Scale(&popUp, m_targetScale, timeAnimation)
                                 .SetEase(Engine::Ease::InOutQuad))
                     .Join(Engine::Tween::Move(&popUp, {}, timeAnimation).SetEase(Engine::Ease::InOutQuad));
        break;
    }
    // Popups are interface: they animate in while the game's clock is stopped too.
    appear.SetUnscaled();
    return appear;
}

// Hides the popup but leaves its entry in the list for reuse. The dim background goes only when no
// listed popup is active, so closing one of two keeps it. A node that is not listed is left alone,
// though the background is still checked.
void UIPopUpManager::DisablePopUp(Engine::Node* obj) {
    if (PopUpEntry* entry = Find(obj))
        entry->PopUp->SetActive(false);
    if (!IsAnyPopupActive())
        DisableBlackImage();
}

void UIPopUpManager::CloseNewestPopUp() {
    // The list runs from newest to oldest, so the first active entry is the one to close.
    auto it = std::find_if(m_listPopUp.begin(), m_listPopUp.end(),
                           [](const PopUpEntry& entry) { return entry.PopUp->ActiveInHierarchy(); });
    if (it == m_listPopUp.end())
        return;
    Engine::Node* newest = it->PopUp;
    // A popup with its own controller closes through ClosePopUp, so overrides such as the one that
    // ends a wait for a key get to run. A node without one is simply hidden.
    if (auto* controller = newest->GetComponent<UIPopUp>())
        controller->ClosePopUp(false, true);
    else
        DisablePopUp(newest);
}

bool UIPopUpManager::IsAnyPopupActive() const {
    // Active in the hierarchy is what counts: a popup whose parent is hidden does not hold the
    // back key.
    return std::any_of(m_listPopUp.begin(), m_listPopUp.end(),
                       [](const PopUpEntry& entry) { return entry.PopUp->ActiveInHierarchy(); });
}

void UIPopUpManager::DisableBlackImage() {
    if (Engine::Node* background = m_objBlackBG.Get(); background && background->ActiveSelf())
        background->SetActive(false);
}

// The text is set after creation on every call, because the same notification node is reused and
// would otherwise show its last message. Returns null when the prefab is absent or the popup could
// not be made, and the action is then dropped.
UIPopUpNotification* UIPopUpManager::CreateNotificationPopUp(std::string_view title,
                                                             std::string_view description,
                                                             std::function<void()> action) {
    if (!m_prefBoardNotify)
        return nullptr;
    auto* notification = CreatePopUp<UIPopUpNotification>(
        *m_prefBoardNotify, PopUpAppearType::ScaleSmallToBig, DEFAULT_APPEAR_SECONDS, {}, true, true, false);
    if (notification)
        notification->SetUp(title, description, std::move(action));
    return notification;
}

Engine::Node* UIPopUpManager::CreateBoardFull(std::string_view resourcesPath) {
    // Boards open at once, at their own scale and without the dim background.
    return CreatePopUp(resourcesPath, PopUpAppearType::None, DEFAULT_APPEAR_SECONDS, {}, true, false, true);
}

Engine::Node* UIPopUpManager::CreatePopUpShop() {
    // Offline, the player gets a notification instead and the caller gets null, so null here does
    // not mean that nothing was shown.
    if (!GameManager::Instance()->IsConnectionOnline()) {
        CreateNotificationPopUp(ScriptLocalization::FAILED(), ScriptLocalization::NO_INTERNET_CONNECTION());
        return nullptr;
    }
    return CreateBoardFull(POPUP_SHOP);
}

Engine::Node* UIPopUpManager::CreatePopUpNotEnoughCoin() {
    Engine::Node* popUp = CreateBoardFull(POPUP_NOT_ENOUGH_COIN);
    // The parent is chosen on every opening, as the board is reused and may still hang where the
    // last opening put it.
    if (popUp)
        RaiseOverOrdinaryPopUps(*popUp);
    return popUp;
}

void UIPopUpManager::RaiseOverOrdinaryPopUps(Engine::Node& board) {
    // Boards draw under the ordinary popups. A board opened from one of them (the continue
    // offer's price) would open behind the popup that asked for it, so it joins them, on top,
    // for as long as one is showing, and goes back among the boards otherwise.
    Engine::Node* ordinary = m_tranParent.Get();
    const bool overOrdinary =
        std::any_of(m_listPopUp.begin(), m_listPopUp.end(), [&](const PopUpEntry& entry) {
            // The board itself is left out. Once moved among the ordinary popups it would
            // otherwise count as one of them and never return to the boards' parent.
            return entry.PopUp != &board && entry.PopUp->Parent() == ordinary && entry.PopUp->ActiveSelf();
        });
    Engine::Node* parent = overOrdinary ? ordinary : m_tranBoardFull.Get();
    if (parent && board.Parent() != parent)
        board.SetParent(parent);
    // Needed even when the parent is unchanged, since a popup opened later may have been placed
    // above the board.
    board.SetAsLastSibling();
}

Engine::Node* UIPopUpManager::CreatePopUpSetting() {
    return CreateBoardFull(POPUP_SETTING);
}

} // namespace Quillfen::Purrvale::UI
