#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/Haptics.h"

using Engine::Haptics;

namespace {

// Play vibrates in headless runs too, where there is no window and no controller.
TEST(Haptics, VibratingWithoutAControllerIsHarmlessAndNeedsNoVideo) {
    Haptics::Vibrate(10);
    Haptics::Initialize();
    Haptics::Initialize();
    Haptics::Vibrate(10);
    Haptics::Vibrate(0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
