/*
 * Answers both review calls before they return, using the remote store link for each.
 */
#include "game/services/review/DesktopReviewService.h"

#include "game/data/GameManager.h"
#include "game/services/review/LinkOpener.h"

namespace Quillfen::Purrvale {

void DesktopReviewService::RequestReviewFlow(std::function<void(bool ok, int ticket)> onAnswer) {
    const bool ok = LinkOpener::IsAllowed(GameManager::Instance()->RemoteConfigData().URLGame);
    if (onAnswer)
        onAnswer(ok, ok ? 1 : 0);
}

void DesktopReviewService::LaunchReviewFlow(int, std::function<void(bool ok)> onFinished) {
    // The ticket is ignored: the link is read and checked again, so a granted ticket does not
    // promise a successful launch.
    const bool ok = LinkOpener::Open(GameManager::Instance()->RemoteConfigData().URLGame, "store");
    if (onFinished)
        onFinished(ok);
}

} // namespace Quillfen::Purrvale
