#pragma once
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// Explains free-skip tickets the first time the player is given some. Once it has closed it
// is never shown again on this install: closing it stores 1 under "first_show_skip_ads",
// which its openers check.
//
// Prefab fields: those of UIPopUp.
class UIGuideSkipAds : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIGuideSkipAds";
    static constexpr const char* PATH = "Mewtune/Popup/UI_GuideSkipAds";
    const char* TypeName() const override { return CLASS_NAME; }

    // Whether the guide has been seen and closed.
    static bool IsSeen();

    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;
};

} // namespace Quillfen::Purrvale::UI
