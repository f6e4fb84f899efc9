#pragma once
#include <functional>

namespace Quillfen::Purrvale {

// A store's in-app review: a ticket is asked for first, then the review flow is launched
// with it. Both answers may arrive later; they arrive on the main thread.
class IReviewService {
  public:
    virtual ~IReviewService() = default;
    // `onAnswer(ok, ticket)`: ok false when the store cannot take a review now.
    virtual void RequestReviewFlow(std::function<void(bool ok, int ticket)> onAnswer) = 0;
    // `onFinished(ok)`: ok false when the flow reported an error.
    virtual void LaunchReviewFlow(int ticket, std::function<void(bool ok)> onFinished) = 0;
};

} // namespace Quillfen::Purrvale
