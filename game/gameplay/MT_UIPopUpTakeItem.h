#pragma once
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/cosmetics/MT_ItemBaseShop.h"
#include "game/ui/MT_UIPopUp.h"

namespace Quillfen::Purrvale::Mewtune {

class MT_ItemBaseButton;
class SkinManager;
class ThemeManager;
struct MT_Skin;
struct MT_Theme;

// The last chance at a locked skin and/or theme the player previewed in the shop, offered as
// the shop closes: for its price in coins, or by watching ads for any other price (stars
// included, their amount taken as a number of ads). With both, the skin comes first and the
// theme second; the ad button counts the ads across both. The shop hears each answer through
// the callback it gave with the item and moves the popup on or closes it; this popup only
// takes the payment and unlocks.
//
// Prefab fields: those of MT_UIPopUp ("m_btnClosePopUp" is left unset: the no-thanks button is
// wired here as "m_btnClose"), "m_btnFree" (Button: it pays coins), "m_btnAds"
// (UIButtonAdsMultiView), "m_txtPrice", "m_txtCount" (Text), "m_catPreview" (UICatAnimPreview), "m_skinDot",
// "m_themeDot" (the progress dots; their parents hold the empty dots), "m_imgPreviewTheme" (Image; its parent
// is the theme view), "m_pairOffsetX" (how far left and right of the centre the two views stand when both
// show; one alone is centred).
class MT_UIPopUpTakeItem : public UI::MT_UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "MT_UIPopUpTakeItem";
    const char* TypeName() const override { return CLASS_NAME; }

    static constexpr const char* SPEND_SKIN = "mewtune_shop_skin";
    static constexpr const char* SPEND_THEME = "mewtune_shop_theme";

    using TakeCallback = std::function<void(bool taken)>;

    template <class V> void Reflect(V& v) {
        UI::MT_UIPopUp::Reflect(v);
        v("m_btnFree", m_btnFree);
        v("m_btnAds", m_btnAds);
        v("m_btnClose", m_btnClose);
        v("m_txtPrice", m_txtPrice);
        v("m_txtCount", m_txtCount);
        v("m_catPreview", m_catPreview);
        v("m_skinDot", m_skinDot);
        v("m_themeDot", m_themeDot);
        v("m_imgPreviewTheme", m_imgPreviewTheme);
        v("m_pairOffsetX", m_pairOffsetX);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void InitReferences(SkinManager& skinManager, ThemeManager& themeManager);
    // The shop buttons may be null; their ad labels then follow nothing.
    void SetupTakeSkin(const MT_Skin& skin, TakeCallback takeSkin, MT_ItemBaseButton* skinBtn);
    void SetupTakeTheme(const MT_Theme& theme, TakeCallback takeTheme, MT_ItemBaseButton* themeBtn);
    void SetupTakeBoth(const MT_Skin& skin, TakeCallback takeSkin, MT_ItemBaseButton* skinBtn,
                       const MT_Theme& theme, TakeCallback takeTheme, MT_ItemBaseButton* themeBtn);
    // The skin of a pair is answered: the theme is offered.
    void SetupNextItem();

    void OnClickNothankButton();
    void OnClickFreeButton();
    // A watched ad or a spent free-skip ticket.
    void OnClickAdsButton();

    // The back key declines what is still offered, as the no-thanks button does; the shop
    // then closes the popup.
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;

    bool IsOfferingSkin() const { return static_cast<bool>(m_takeSkin); }
    int AdsViewed() const { return m_adsViewed; }
    int TotalAds() const { return m_totalAds; }

  protected:
    void Start() override;

  private:
    void ResetReferences(const MT_ItemBaseShop& skin, const MT_ItemBaseShop& theme);
    void SetupTakeSkinActions(const MT_Skin& skin, TakeCallback takeSkin, MT_ItemBaseButton* skinBtn);
    void SetupTakeThemeActions(const MT_Theme& theme, TakeCallback takeTheme, MT_ItemBaseButton* themeBtn);
    void SetupAdsButton(const char* placement);
    void SetupButtons(const MT_ItemBaseShop& itemBase);
    void SetupSkinView(bool isActive, const MT_Skin& skin);
    void SetupThemeView(bool isActive, const MT_Theme& theme);
    void ShowAdsProgress();
    void ShowDots(bool shown);
    void LayoutViews(bool both);
    // Runs the offered item's answer once.
    void Answer(bool taken);
    void Connect(const Engine::NodeRef& button, void (MT_UIPopUpTakeItem::*handler)());
    static void SetShown(const Engine::NodeRef& node, bool shown);
    static void SetShown(Engine::Node* node, bool shown);
    static void SetText(const Engine::NodeRef& node, const std::string& text);

    Engine::NodeRef m_btnFree;
    Engine::NodeRef m_btnAds;
    Engine::NodeRef m_btnClose;
    Engine::NodeRef m_txtPrice;
    Engine::NodeRef m_txtCount;
    Engine::NodeRef m_catPreview;
    Engine::NodeRef m_skinDot;
    Engine::NodeRef m_themeDot;
    Engine::NodeRef m_imgPreviewTheme;
    float m_pairOffsetX = 200;

    // The gameplay scene's, as the shop hands them over; the popup ends with that scene.
    SkinManager* m_skinManager = nullptr;
    ThemeManager* m_themeManager = nullptr;
    MT_ItemBaseShop m_itemSkin = MT_ItemBaseShop::Null;
    MT_ItemBaseShop m_itemTheme = MT_ItemBaseShop::Null;
    MT_ItemBaseButton* m_skinBtn = nullptr;
    MT_ItemBaseButton* m_themeBtn = nullptr;
    TakeCallback m_takeSkin;
    TakeCallback m_takeTheme;
    int m_adsViewed = 0;
    int m_totalAds = 0;
};

} // namespace Quillfen::Purrvale::Mewtune
