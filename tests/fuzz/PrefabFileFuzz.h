#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/io/Resources.h"
#include "game/startup/ComponentTypes.h"
#include "tests/fuzz/FuzzCheck.h"

// Prefab and scene files are read from disk: each input is written to a file of its own
// outside the assets, and nested prefabs and the resources components name come from the
// built assets, as in the game. Trees are built detached, so no game code runs.
class PrefabFileFuzz {
  public:
    explicit PrefabFileFuzz(const char* extension) {
        Quillfen::RegisterComponentTypes();
        Engine::Resources::SetRoot(PURRVALE_ASSETS_DIR);
        m_folder = std::filesystem::temp_directory_path() / ("purrvale-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        m_file = m_folder / (std::string("Fuzzed") + extension);
    }
    ~PrefabFileFuzz() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::filesystem::path& Write(const std::uint8_t* data, std::size_t size) {
        Engine::FrameLoop::Reset();
        std::ofstream(m_file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return m_file;
    }

  private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};
