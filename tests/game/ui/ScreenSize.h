#pragma once
#include "engine/platform/Screen.h"

namespace Quillfen::Purrvale::UI {

// A screen of the given pixel size for one test, and the reference screen again after it.
class ScreenSize {
  public:
    ScreenSize(int width, int height) { Engine::Screen::SetSize(width, height); }
    ~ScreenSize() { Engine::Screen::SetSize(Engine::Screen::DEFAULT_WIDTH, Engine::Screen::DEFAULT_HEIGHT); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
};

} // namespace Quillfen::Purrvale::UI
