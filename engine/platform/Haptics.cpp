#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// A firm but short buzz: vibrations here are feedback on a touch, not alarms.
constexpr std::uint16_t LOW_FREQUENCY_STRENGTH = 0x6000;
constexpr std::uint16_t HIGH_FREQUENCY_STRENGTH = 0xC000;

SDL_GameController* g_controller = nullptr;
int g_scannedJoysticks = -1;

// The controller in use while it stays attached, else the first one connected now. The
// devices are scanned again only when the number of joysticks changes, since vibrations come
// in quick runs during play.
SDL_GameController* Controller() {
    if (g_controller && SDL_GameControllerGetAttached(g_controller))
        return g_controller;
    if (g_controller) {
        SDL_GameControllerClose(g_controller);
        g_controller = nullptr;
        g_scannedJoysticks = -1;
    }
    const int count = SDL_NumJoysticks();
    if (count == g_scannedJoysticks)
        return nullptr;
    g_scannedJoysticks = count;
    for (int i = 0; i < count && !g_controller; ++i)
        if (SDL_IsGameController(i))
            g_controller = SDL_GameControllerOpen(i);
    return g_controller;
}

} // namespace

void Haptics::Initialize() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warn(std::string("no game controller support, vibration is off: ") + SDL_GetError());
}

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0 || !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return;
    if (SDL_GameController* controller = Controller())
        SDL_GameControllerRumble(controller, LOW_FREQUENCY_STRENGTH, HIGH_FREQUENCY_STRENGTH,
                                 static_cast<Uint32>(milliseconds));
}

} // namespace Engine
