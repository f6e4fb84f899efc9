/*
 * Runs the clip from one routine. Play stores the callback, dresses and shows the screen and
 * starts Countdown, which spends frame time until none is left. The count running out and the
 * close button both go through End, which reports the outcome, while a direct Stop drops the
 * callback unheard. m_ended doubles as the playing flag, so the close button works only for a clip
 * played with a non-empty callback.
 */
#include "game/services/ads/UIRewardedVideoClip.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/RigRenderer.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen {
namespace {

using Purrvale::UI::CheckReferencedComponent;
using Purrvale::UI::ReferencedComponent;

// Plays go round the names in order, so each video shows the next theme and skin.
const std::string* PickOne(const std::vector<std::string>& names, int play) {
    if (names.empty())
        return nullptr;
    // The remainder wraps round: with 3 names, play 4 gives index 1. The two lists wrap
    // separately, so 3 themes and 2 skins repeat a pairing after 6 plays.
    return &names[static_cast<std::size_t>(play) % names.size()];
}

} // namespace

void UIRewardedVideoClip::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    if (!m_screen)
        context.Fail("field 'm_screen' must name the clip's screen");
    CheckReferencedComponent<Engine::Image>(m_background, "m_background", "Image", context);
    CheckReferencedComponent<Engine::RigRenderer>(m_cat, "m_cat", "RigRenderer", context);
    CheckReferencedComponent<Engine::Text>(m_txtCaption, "m_txtCaption", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtCountdown, "m_txtCountdown", "Text", context);
    CheckReferencedComponent<Engine::Button>(m_btnClose, "m_btnClose", "Button", context);
}

void UIRewardedVideoClip::Awake() {
    if (auto* button = ReferencedComponent<Engine::Button>(m_btnClose))
        button->OnClick().Connect([this] { OnButtonClose(); });
    if (Engine::Node* screen = m_screen.Get())
        screen->SetActive(false);
}

void UIRewardedVideoClip::Play(float seconds, std::function<void(bool watchedToEnd)> ended) {
    m_ended = std::move(ended);
    m_isPaused = false;
    DressUp();
    if (Engine::Node* screen = m_screen.Get())
        screen->SetActive(true);
    // Without this, a Play during a running clip would leave two countdowns going. The earlier
    // caller's callback was replaced above and will not run.
    StopRoutine(m_countdown);
    m_countdown = StartRoutine(Countdown(seconds));
}

void UIRewardedVideoClip::DressUp() {
    using Purrvale::Mewtune::GameDataFilePath;
    if (const std::string* theme = PickOne(m_themeNames, m_plays)) {
        if (auto* image = ReferencedComponent<Engine::Image>(m_background))
            image->SetSpritePath(
                GameDataFilePath::ThemeResourcePath(GameDataFilePath::THEME_SPRITE_BG, *theme));
        if (auto* caption = ReferencedComponent<Engine::Text>(m_txtCaption))
            caption->SetText(GameDataFilePath::ThemeResourcePath(m_captionFormat, *theme));
    }
    if (auto* rig = ReferencedComponent<Engine::RigRenderer>(m_cat)) {
        if (const std::string* skin = PickOne(m_skinNames, m_plays))
            rig->SetSkin(*skin);
        if (!m_catAnimation.empty())
            rig->SetAnimation(m_catAnimation, true);
    }
    // Raised after both picks, so theme and skin use the same play number.
    ++m_plays;
}

Engine::Routine UIRewardedVideoClip::Countdown(float seconds) {
    double secondsLeft = seconds;
    while (secondsLeft > 0) {
        ShowSecondsLeft(secondsLeft);
        co_await Engine::NextFrame();
        // Tested after the wait, so a frame that ends while the clip is paused costs no time.
        if (!m_isPaused)
            secondsLeft -= Engine::Time::UnscaledDeltaTime();
    }
    End(true);
}

void UIRewardedVideoClip::ShowSecondsLeft(double secondsLeft) {
    // Rounded up, so 4.2 shows 5 and 0.3 shows 1; the loop stops before a 0 could show. The label
    // is written only when the whole number changes.
    const int seconds = static_cast<int>(std::ceil(secondsLeft));
    if (seconds == m_shownSeconds)
        return;
    m_shownSeconds = seconds;
    if (auto* text = ReferencedComponent<Engine::Text>(m_txtCountdown))
        text->SetText(std::to_string(seconds));
}

void UIRewardedVideoClip::OnButtonClose() {
    if (!IsPlaying())
        return;
    Purrvale::SoundManager::Instance()->PlayButtonSound();
    End(false);
}

void UIRewardedVideoClip::Stop() {
    StopRoutine(m_countdown);
    // No count is ever -1, so the next clip's first number gets written.
    m_shownSeconds = -1;
    m_ended = nullptr;
    if (Engine::Node* screen = m_screen.Get())
        screen->SetActive(false);
}

void UIRewardedVideoClip::End(bool watchedToEnd) {
    // Taken out first because Stop clears m_ended. The callback runs last and so finds the screen
    // hidden and IsPlaying false.
    std::function<void(bool)> ended = std::exchange(m_ended, nullptr);
    Stop();
    if (ended)
        ended(watchedToEnd);
}

} // namespace Quillfen
