// soak-check DATA_DIR: reads the player's profile in DATA_DIR as the game's next start would,
// with the game's save settings, and prints its text. scripts/soak compares it with what the
// folder held before the game was killed. Exit codes: 0 the profile was read (printed);
// 3 there is no profile file; 4 there is one and it cannot be read.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/io/Resources.h"
#include "engine/io/SaveFile.h"
#include "engine/platform/DataFolder.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFGameConfig.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soak-check DATA_DIR\n";
        return 2;
    }
    Engine::Resources::SetRoot(PURRVALE_ASSETS_DIR);
    Engine::DataFolder::SetOverride(argv[1]);
    const Engine::SaveSettings settings = Quillfen::QFGameConfig::SaveSetting();
    const char* name = Quillfen::Purrvale::ProfileManager::USER_DATA;
    if (!Engine::SaveFile::Exists(name, settings))
        return 3;
    const auto text = Engine::SaveFile::Load(name, Engine::SaveFile::DEFAULT_KEY, settings);
    if (!text)
        return 4;
    std::cout << *text << '\n';
    return 0;
}
