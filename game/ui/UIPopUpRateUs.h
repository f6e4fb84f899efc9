#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// Asks the player to rate the game with one to five stars. More than three stars marks the
// profile rated and starts the store review; fewer only close. "Never" marks the profile
// rated without a review. The star given and any written feedback stay across openings.
//
// Prefab fields: those of UIPopUp, "m_btnStars" (five nodes with a Button, one to five
// stars in order), "m_btnNever", "m_btnCancel", "m_btnSubmit" (nodes with a Button; each
// optional).
class UIPopUpRateUs : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpRateUs";
    static constexpr const char* PATH = "Mewtune/Popup/UI_PopUp_RateUs";
    static constexpr int STAR_COUNT = 5;
    // Ratings above this go to the store.
    static constexpr int STORE_REVIEW_ABOVE = 3;
    static constexpr const char* POPUP_RATE_SHOW = "popup_rate_show";
    static constexpr const char* POPUP_RATE_RATING = "popup_rate_rating";
    static constexpr const char* POPUP_RATE_CLOSE = "popup_rate_close";
    static constexpr const char* POPUP_RATE_CLOSE_REVIEW = "popup_rate_close_review";
    static constexpr const char* POPUP_RATE_REVIEW = "popup_rate_review";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_btnStars", m_btnStars);
        v("m_btnNever", m_btnNever);
        v("m_btnCancel", m_btnCancel);
        v("m_btnSubmit", m_btnSubmit);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Opens the scene's rating popup; null when the scene has no popup layer.
    static UIPopUpRateUs* Open();

    // `index` is the number of stars, 1 to 5.
    void OnButtonStar(int index);
    void OnButtonNever();
    void OnButtonCancel();
    void OnButtonSubmit();
    void OnReviewChanged(std::string_view str);

    void TrackingShowPopup() override;
    void TrackingClosePopup() override;

    int starRate = -1;

  protected:
    void Awake() override;

  private:
    std::vector<Engine::NodeRef> m_btnStars;
    Engine::NodeRef m_btnNever;
    Engine::NodeRef m_btnCancel;
    Engine::NodeRef m_btnSubmit;
    std::string m_contentReview;
};

} // namespace Quillfen::Purrvale::UI
