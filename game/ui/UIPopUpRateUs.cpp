/*
 * Asks the player to rate the game and acts on the answer. A star press logs the rating and, when
 * it is high enough, marks the player as having rated and requests a store review; submitting
 * written feedback is a separate route that answers with a notification. Apart from a submit with
 * no text, the button handlers end by closing the popup.
 */
#include "game/ui/UIPopUpRateUs.h"

#include <string>

#include "engine/ui/Button.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/records/TrackingLogEvent.h"
#include "game/services/review/AppReviewManager.h"
#include "game/ui/ConnectClick.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::UI {
namespace {

// The logger may be unset, and then nothing is sent. An event without a value goes out with an
// empty parameter name too.
void Log(const char* eventName, std::string_view value = {}) {
    const TrackingLogEvent& log = GameManager::Instance()->LogEvent;
    if (log)
        log(eventName, value.empty() ? std::string_view() : TRACKING_PARAMETER_ID, value);
}

} // namespace

void UIPopUpRateUs::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    // A prefab may leave the stars out altogether, but a partial row is refused because a button's
    // place in the list is its rating: Awake gives the first 1 and the fifth 5.
    if (!m_btnStars.empty() && m_btnStars.size() != STAR_COUNT)
        context.Fail("field 'm_btnStars' must name five star buttons");
    for (const Engine::NodeRef& star : m_btnStars)
        CheckReferencedComponent<Engine::Button>(star, "m_btnStars", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnNever, "m_btnNever", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnCancel, "m_btnCancel", "Button", context);
    CheckReferencedComponent<Engine::Button>(m_btnSubmit, "m_btnSubmit", "Button", context);
}

UIPopUpRateUs* UIPopUpRateUs::Open() {
    UIPopUpManager* manager = UIPopUpManager::Instance();
    return manager ? manager->CreatePopUp<UIPopUpRateUs>(PATH, PopUpAppearType::ScaleSmallToBig) : nullptr;
}

void UIPopUpRateUs::Awake() {
    UIPopUp::Awake();
    for (std::size_t i = 0; i < m_btnStars.size(); ++i)
        ConnectClick(m_btnStars[i], [this, stars = static_cast<int>(i) + 1] { OnButtonStar(stars); });
    ConnectClick(m_btnNever, [this] { OnButtonNever(); });
    ConnectClick(m_btnCancel, [this] { OnButtonCancel(); });
    ConnectClick(m_btnSubmit, [this] { OnButtonSubmit(); });
}

void UIPopUpRateUs::OnButtonStar(int index) {
    starRate = index;
    Log(POPUP_RATE_RATING, std::to_string(starRate));
    // A rating at or below the threshold is logged but leaves the rated flag as it was.
    if (starRate > STORE_REVIEW_ABOVE) {
        ProfileManager::Instance()->SetIsRated(true);
        AppReviewManager::Instance()->StartRequestReview();
    }
    ClosePopUp(true);
}

void UIPopUpRateUs::OnButtonNever() {
    // Sets the same flag as a high rating, so refusing and having rated are stored alike;
    // OnButtonCancel leaves it untouched.
    ProfileManager::Instance()->SetIsRated(true);
    ClosePopUp(true);
}

void UIPopUpRateUs::OnButtonCancel() {
    Log(POPUP_RATE_CLOSE_REVIEW);
    ClosePopUp(true);
}

void UIPopUpRateUs::OnReviewChanged(std::string_view str) {
    m_contentReview = str;
}

void UIPopUpRateUs::OnButtonSubmit() {
    UIPopUpManager* manager = UIPopUpManager::Instance();
    // With no text the popup stays open under the message, so the player can still write
    // something.
    if (m_contentReview.empty()) {
        if (manager)
            manager->CreateNotificationPopUp(ScriptLocalization::FAILED(),
                                             ScriptLocalization::WRITE_YOUR_FEEDBACK());
        return;
    }
    ClosePopUp(true);
    if (manager)
        manager->CreateNotificationPopUp(ScriptLocalization::SUCCESS(),
                                         ScriptLocalization::THANKS_FOR_REVIEW());
    Log(POPUP_RATE_REVIEW);
}

void UIPopUpRateUs::TrackingShowPopup() {
    Log(POPUP_RATE_SHOW);
}

void UIPopUpRateUs::TrackingClosePopup() {
    Log(POPUP_RATE_CLOSE);
}

} // namespace Quillfen::Purrvale::UI
