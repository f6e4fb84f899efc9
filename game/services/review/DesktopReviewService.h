#pragma once
#include "game/services/review/IReviewService.h"

namespace Quillfen::Purrvale {

// The desktop's review: there is no store inside the game, so the flow is the game's store
// page (the remote setting URLGame) opened in the browser. Without a usable store link there
// is no review to ask for.
class DesktopReviewService : public IReviewService {
  public:
    void RequestReviewFlow(std::function<void(bool ok, int ticket)> onAnswer) override;
    void LaunchReviewFlow(int ticket, std::function<void(bool ok)> onFinished) override;
};

} // namespace Quillfen::Purrvale
