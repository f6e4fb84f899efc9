#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/cosmetics/MT_RewardPack.h"
#include "game/cosmetics/MT_RewardPackData.h"
#include "game/records/CurrencyType.h"
#include "game/ui/MT_UIPopUp.h"

namespace Quillfen::Purrvale::Mewtune {

class MT_RewardButton;
class UIKeyCollected;

// The reward chest: a row of chests, each opened with one of the player's keys, and the best
// prize among them shown above the row. The packs are drawn once, in Setup, and handed out in
// list order whichever chest is tapped; the tapped chest only decides where the reveal shows.
// Each pack is paid into the profile, and saved, the moment it is revealed: coins, stars and
// tickets are shown at once on the currency bar ("ForceDisplayCurrency"), a skin or a theme is
// owned and applied at once.
//
// When the keys run out with chests left, three more keys are offered for a rewarded video,
// or for one free-skip ticket when the player holds one; the close button follows 3 s later.
// With every chest open the close button shows at once, and keys left over from the offer are
// dropped, since they were given for this popup's chests. The back key closes the popup only
// while the close button shows, as the button would.
//
// Prefab fields: those of MT_UIPopUp (the close button); "data" (the reward tables' resource
// path); "m_bestSkinPrize" (node), "m_catAnim" (a UICatAnimPreview in it),
// "m_bestNormalReward" (MT_RewardNormalView), "m_bestThemeReward" (MT_RewardThemeView);
// "m_content" (the chests' parent), "m_rewardBtnPref" (the chest prefab's path) and the grid
// the chests are laid out in, "m_chestColumns" and "m_chestCell" (one chest's cell, in canvas
// units); "m_rewardNormalViewPref", "m_rewardSkinViewPref", "m_rewardThemeViewPref" (the reveals'
// prefab paths); "m_guideSkipAdsPopUp" (the free-skip guide's prefab path); "m_keyCollected"
// (UIKeyCollected); "m_btnAds", "m_btnSkipAds" (Buttons).
class MT_UIPopUpReward : public UI::MT_UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "MT_UIPopUpReward";
    const char* TypeName() const override { return CLASS_NAME; }

    static constexpr int KEYS_PER_OFFER = 3;
    static constexpr float CHEST_APPEAR_SECONDS = 0.38f;
    static constexpr float CHEST_APPEAR_STEP = 0.08f;
    static constexpr float CLOSE_BUTTON_DELAY = 3.0f;
    static constexpr float PRIZE_SOUND_DELAY = 0.5f;
    static constexpr float GUIDE_DELAY = 1.0f;
    // Where the earnings and spendings of the chest are recorded.
    static constexpr const char* CHEST_SOURCE = "mewtune_chest";

    template <class V> void Reflect(V& v) {
        UI::MT_UIPopUp::Reflect(v);
        v("data", m_dataPath);
        v("m_bestSkinPrize", m_bestSkinPrize);
        v("m_catAnim", m_catAnim);
        v("m_bestNormalReward", m_bestNormalReward);
        v("m_bestThemeReward", m_bestThemeReward);
        v("m_content", m_content);
        v("m_rewardBtnPref", m_rewardBtnPref);
        v("m_chestColumns", m_chestColumns);
        v("m_chestCell", m_chestCell);
        v("m_rewardNormalViewPref", m_rewardNormalViewPref);
        v("m_rewardSkinViewPref", m_rewardSkinViewPref);
        v("m_rewardThemeViewPref", m_rewardThemeViewPref);
        v("m_guideSkipAdsPopUp", m_guideSkipAdsPopUp);
        v("m_keyCollected", m_keyCollected);
        v("m_btnAds", m_btnAds);
        v("m_btnSkipAds", m_btnSkipAds);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Replaces the tables the popup loaded, for a screen that brings its own; before Setup.
    void SetData(MT_RewardPackData data) { m_data = std::move(data); }
    // Draws the packs for the profile's chest popups so far and builds the row, chest i named
    // "Chest<i>" under the content, in the order the packs are handed out; the result
    // screen calls it right after opening the popup. `onClosePopup` runs once when it closes.
    void Setup(std::function<void()> onClosePopup);
    // A chest was tapped: with a key, the next pack of the list is revealed over it.
    void OpenPack(int btnIndex);

    // Each pays one pack into the profile and shows it over the chest; returns the view made.
    Engine::Node* CollectSkin(const MT_RewardPack& pack, MT_RewardButton& rewardBtn);
    Engine::Node* CollectTheme(const MT_RewardPack& pack, MT_RewardButton& rewardBtn);
    Engine::Node* CollectCoin(const MT_RewardPack& pack, MT_RewardButton& rewardBtn);
    Engine::Node* CollectStar(const MT_RewardPack& pack, MT_RewardButton& rewardBtn);
    Engine::Node* CollectSkipAds(const MT_RewardPack& pack, MT_RewardButton& rewardBtn);

    // The keys ran out, or every chest is open: the close button, or the more-keys offer.
    void ShowButtons();
    void OnClickAdsButton();
    void OnClickSkipAds();

    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;
    void TrackingShowPopup() override;
    void TrackingClosePopup() override;

    const std::vector<MT_RewardPack>& Packs() const { return m_packs; }
    int BestPrize() const { return m_best; }
    int RewardIndexCurrent() const { return m_rewardIndexCurrent; }
    const MT_RewardPackData& Data() const { return m_data; }
    bool AllOpened() const { return m_rewardIndexCurrent >= static_cast<int>(m_packs.size()); }

  protected:
    void Awake() override;

  private:
    void ShowBestPrize(const MT_RewardPack& pack);
    void ClearChests();
    Engine::Node* CreateView(const std::string& prefabPath, MT_RewardButton& rewardBtn) const;
    void GiveKeys();
    void StopCloseButtonReveal();
    Engine::Routine RevealCloseButton();
    Engine::Routine PrizeSound();
    Engine::Routine PrizeSoundThenGuide();
    void Connect(const Engine::NodeRef& button, void (MT_UIPopUpReward::*handler)());
    UIKeyCollected* KeyBar() const;
    static void SetShown(const Engine::NodeRef& node, bool shown);

    std::string m_dataPath = MT_RewardPackData::RESOURCE_PATH;
    Engine::NodeRef m_bestSkinPrize;
    Engine::NodeRef m_catAnim;
    Engine::NodeRef m_bestNormalReward;
    Engine::NodeRef m_bestThemeReward;
    Engine::NodeRef m_content;
    std::string m_rewardBtnPref;
    int m_chestColumns = 3;
    Engine::Vec2 m_chestCell{300, 320};
    std::string m_rewardNormalViewPref;
    std::string m_rewardSkinViewPref;
    std::string m_rewardThemeViewPref;
    std::string m_guideSkipAdsPopUp;
    Engine::NodeRef m_keyCollected;
    Engine::NodeRef m_btnAds;
    Engine::NodeRef m_btnSkipAds;

    MT_RewardPackData m_data;
    std::vector<MT_RewardPack> m_packs;
    int m_best = 0;
    std::vector<MT_RewardButton*> m_listRewardBtns;
    int m_rewardIndexCurrent = 0;
    std::function<void()> m_onClosePopup;
    Engine::RoutineHandle m_closeButtonReveal;
    bool m_isViewingAds = false;
};

} // namespace Quillfen::Purrvale::Mewtune
