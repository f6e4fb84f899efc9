/*
 * Compares the screen's shape with the default layout and writes the result as the node's local
 * scale. Awake, OnEnable and Update all go through DoScale, which remembers the pixel size it
 * worked from so that Update can tell when that size is out of date.
 */
#include "game/ui/ScaleWithScreen.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/platform/Screen.h"

namespace Quillfen::Songlark {

void ScaleWithScreen::Awake() {
    DoScale();
}

void ScaleWithScreen::OnEnable() {
    if (checkWhenEnable)
        DoScale();
}

void ScaleWithScreen::Update() {
    if (followScreen &&
        (Engine::Screen::Width() != m_scaledForWidth || Engine::Screen::Height() != m_scaledForHeight))
        DoScale();
}

void ScaleWithScreen::DoScale() {
    // Recorded on each run, whoever asked for it, so Update rescales once per size change and not
    // every frame.
    m_scaledForWidth = Engine::Screen::Width();
    m_scaledForHeight = Engine::Screen::Height();
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // On a 1080 × 2400 screen w is 0.45 / 0.5625 = 0.8 and h is 1.25.
    const float w = (width / height) / (DEFAULT_SCREEN_SIZE_X / DEFAULT_SCREEN_SIZE_Y);
    const float h = (height / width) / (DEFAULT_SCREEN_SIZE_Y / DEFAULT_SCREEN_SIZE_X);
    Engine::Vec2 scale{1, 1};
    switch (scaleMode) {
    case ScaleMode::MatchWidth:
        scale = {w, w};
        scaleFactor = w;
        break;
    case ScaleMode::MatchHeight:
        scale = {h, h};
        scaleFactor = h;
        break;
    case ScaleMode::KeepWidth:
        scale = {1, h};
        scaleFactor = h;
        break;
    case ScaleMode::KeepHeight:
        scale = {w, 1};
        scaleFactor = w;
        break;
    case ScaleMode::MatchWidthAndPortrait:
        scale = {std::min(w, 1.0f), std::min(w, 1.0f)};
        // The factor keeps the uncapped ratio: w = 1.2 gives scale 1 but scaleFactor 1.2.
        scaleFactor = w;
        break;
    case ScaleMode::MatchWidthAndKeepHeight:
        scale = {w, w < 1 ? w : 1};
        scaleFactor = w;
        break;
    case ScaleMode::MatchHeightMax1:
        scale = {std::min(h, 1.0f), std::min(h, 1.0f)};
        scaleFactor = h;
        break;
    case ScaleMode::None:
    default:
        break;
    }
    GetNode()->SetLocalScale({scale.x, scale.y, 1});
}

} // namespace Quillfen::Songlark
