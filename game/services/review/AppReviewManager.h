#pragma once
#include <memory>

#include "engine/core/Routine.h"
#include "game/core/SingletonMono.h"
#include "game/services/review/IReviewService.h"

namespace Quillfen::Purrvale {

// Asks the store for the player's review, after the player has rated the game well. The
// request runs as a routine: "app_review_start" is logged, a ticket is asked for, and when
// one comes the review flow is launched and "app_review_finish" is logged with "success" or
// "fail". When no ticket comes (no store, no store link) the request ends quietly.
class AppReviewManager : public SingletonMono<AppReviewManager> {
  public:
    static constexpr const char* CLASS_NAME = "AppReviewManager";
    static constexpr const char* APP_REVIEW_START = "app_review_start";
    static constexpr const char* APP_REVIEW_FINISH = "app_review_finish";
    static constexpr const char* VALUE_SUCCESS = "success";
    static constexpr const char* VALUE_FAIL = "fail";

    void StartRequestReview();
    // Replaces the review service (the desktop's by default); null puts the desktop's back.
    void SetReviewService(std::unique_ptr<IReviewService> service);
    bool IsRequesting() const { return m_isRequesting; }

  private:
    Engine::Routine RequestReview();
    IReviewService& Service();

    std::unique_ptr<IReviewService> m_reviewManager;
    bool m_isRequesting = false;
};

} // namespace Quillfen::Purrvale
