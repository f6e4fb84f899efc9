#include "game/services/review/AppReviewManager.h"

#include <optional>
#include <utility>

#include "game/data/GameManager.h"
#include "game/records/TrackingLogEvent.h"
#include "game/services/review/DesktopReviewService.h"

namespace Quillfen::Purrvale {
namespace {

void Log(const char* eventName, std::string_view value = {}) {
    const TrackingLogEvent& log = GameManager::Instance()->LogEvent;
    if (log)
        log(eventName, value.empty() ? std::string_view() : TRACKING_PARAMETER_ID, value);
}

} // namespace

void AppReviewManager::StartRequestReview() {
    // A second request while one is open would launch the flow twice.
    if (m_isRequesting)
        return;
    m_isRequesting = true;
    StartRoutine(RequestReview());
}

void AppReviewManager::SetReviewService(std::unique_ptr<IReviewService> service) {
    m_reviewManager = std::move(service);
}

IReviewService& AppReviewManager::Service() {
    if (!m_reviewManager)
        m_reviewManager = std::make_unique<DesktopReviewService>();
    return *m_reviewManager;
}

Engine::Routine AppReviewManager::RequestReview() {
    Log(APP_REVIEW_START);
    // The answers are shared with the callbacks, which may arrive after a frame or more, or
    // after this manager has gone.
    auto ticket = std::make_shared<std::optional<std::pair<bool, int>>>();
    Service().RequestReviewFlow([ticket](bool ok, int value) { *ticket = std::pair{ok, value}; });
    // The waits capture plain pointers: the frame's locals outlive them, and a capture that
    // owns something is destroyed twice by this compiler's coroutine temporaries.
    const auto* answer = ticket.get();
    co_await Engine::WaitUntil([answer] { return answer->has_value(); });
    if (!(*ticket)->first) {
        m_isRequesting = false;
        co_return;
    }
    auto finished = std::make_shared<std::optional<bool>>();
    Service().LaunchReviewFlow((*ticket)->second, [finished](bool ok) { *finished = ok; });
    const auto* outcome = finished.get();
    co_await Engine::WaitUntil([outcome] { return outcome->has_value(); });
    Log(APP_REVIEW_FINISH, **finished ? VALUE_SUCCESS : VALUE_FAIL);
    m_isRequesting = false;
}

} // namespace Quillfen::Purrvale
