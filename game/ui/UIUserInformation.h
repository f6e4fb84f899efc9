#pragma once
#include <any>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/records/CurrencyType.h"

namespace Quillfen::Purrvale::UI {

// The currency bar: the player's coins, stars and free-skip tickets, wherever it is placed.
// While enabled it follows the profile's change notices; a bar driven by a currency animation
// (m_isCurrencyAnimate) leaves its numbers to that animation and takes only forced values.
//
// "ForceDisplayCurrency" carries a std::pair<CurrencyType, int>: that value is shown at once on
// the matching number, animated bar or not; a type the bar does not show is ignored.
//
// The bar sits below the unsafe band at the top of a notched phone (Engine::Screen::SafeArea),
// as the other top UI does: the first frame it shows, and whenever the screen or its safe area
// changes, a bar that would reach into the band is lowered just out of it. A bar already below
// it (one lower on its board, or in a popup the notch fix has moved down) stays where it is.
// A popup whose board keeps its place under the notch, with its header right below the bar,
// keeps its bar there too (m_belowSafeArea false), so the two never overlap.
//
// Prefab fields: "m_txtCoin", "m_txtStar", "m_txtFreeSkip" (nodes with a Text; each optional),
// "m_btnGMTool" (the developer button, optional; shown only in debug mode), "m_prefGMTool" (the
// developer panel's prefab path), "m_isCurrencyAnimate", "m_belowSafeArea" (default true).
class UIUserInformation : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIUserInformation";
    static constexpr const char* FORCE_DISPLAY_CURRENCY = "ForceDisplayCurrency";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_txtCoin", m_txtCoin);
        v("m_txtStar", m_txtStar);
        v("m_txtFreeSkip", m_txtFreeSkip);
        v("m_btnGMTool", m_btnGMTool);
        v("m_prefGMTool", m_prefGMTool);
        v("m_isCurrencyAnimate", m_isCurrencyAnimate);
        v("m_belowSafeArea", m_belowSafeArea);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // The profile's value of a currency the bar shows (coins, stars collected, tickets);
    // nothing for any other type.
    static std::optional<int> ProfileValue(CurrencyType type);
    // Puts the profile's value of a currency on every bar at once, animated or not: for a
    // screen that has just paid or spent it.
    static void ShowProfileValue(CurrencyType type);

    void SetupUI();
    void DisplayCoinValue(int value);
    void DisplayStarValue(int value);
    void DisplayFreeSkipAd(int value);
    // Shows the value on the type's number; false for a type the bar does not show.
    bool DisplayValue(CurrencyType type, int value);

    void OnCoinUpdate();
    void OnStarUpdate();
    void OnFreeSkipUpdate();
    void OnForceDisplayCurrency(const std::any& sender);
    void OnButtonGMTool();

    bool IsCurrencyAnimate() const { return m_isCurrencyAnimate; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    static void Show(const Engine::NodeRef& text, int value);
    // Lowers the bar from its scene place out of the unsafe band, if it reaches into it.
    void KeepBelowSafeArea();

    Engine::NodeRef m_txtCoin;
    Engine::NodeRef m_txtStar;
    Engine::NodeRef m_txtFreeSkip;
    Engine::NodeRef m_btnGMTool;
    std::string m_prefGMTool;
    bool m_isCurrencyAnimate = false;
    bool m_belowSafeArea = true;
    // The bar's anchored position in the scene, which every placing starts from.
    std::optional<Engine::Vec2> m_scenePosition;
    bool m_placePending = false;
    int m_placedForWidth = 0;
    int m_placedForHeight = 0;
    int m_placedForSafeTop = 0;
};

} // namespace Quillfen::Purrvale::UI
