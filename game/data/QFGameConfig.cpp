#include "game/data/QFGameConfig.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Screen.h"

namespace Quillfen {

Engine::SaveSettings QFGameConfig::SaveSetting() {
    static const std::optional<Engine::SaveSettings> configured = [] {
        auto read = Engine::SaveSettings::FromConfigFile(Engine::Resources::Root() / SAVE_SETTINGS_FILE, {});
        if (!read)
            Engine::Log::Error("the save settings cannot be read; nothing is saved or loaded in this launch");
        return read;
    }();
    if (!configured)
        return Engine::SaveSettings{};
    Engine::SaveSettings settings = *configured;
    settings.Directory = Engine::DataFolder::Path();
    return settings;
}

bool QFGameConfig::IsSkipAds() const {
    return IsDebugMode && DebugConfig && DebugConfig->IsSkipAds;
}

void QFGameConfig::Awake() {
    SingletonMono::Awake();
    if (!IsSingletonInstance())
        return;

    // The window never waits for vertical sync, so the target rate alone paces frames.
    const int refreshRate = Engine::Screen::RefreshRate();
    Engine::Time::SetTargetFrameRate(refreshRate > MIN_TARGET_FRAME_RATE ? refreshRate
                                                                         : MIN_TARGET_FRAME_RATE);
    // A song is played without touching the screen, so it must never go dark.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_DisableScreenSaver();
    IsDebugMode = false;
    Engine::Log::SetEnabled(false);
}

} // namespace Quillfen
