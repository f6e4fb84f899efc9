/*
 * Each call to ClosePopUp, whatever its arguments, stores the flag before the base class closes
 * the popup; IsSeen reads a missing flag as 0, not seen.
 */
#include "game/ui/UIGuideSkipAds.h"

#include "engine/io/PrefsStore.h"
#include "game/records/QFPrefsKeys.h"

namespace Quillfen::Purrvale::UI {

bool UIGuideSkipAds::IsSeen() {
    return Engine::PrefsStore::Instance().GetInt(QFPrefsKeys::FIRST_SHOW_SKIP_ADS, 0) != 0;
}

void UIGuideSkipAds::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    Engine::PrefsStore::Instance().SetInt(QFPrefsKeys::FIRST_SHOW_SKIP_ADS, 1);
    UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
}

} // namespace Quillfen::Purrvale::UI
