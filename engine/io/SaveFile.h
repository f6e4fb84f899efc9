#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/SaveSettings.h"

namespace Engine {

// Named save files in the settings' folder, each holding text values under keys (the game
// keeps one value under DEFAULT_KEY per file). A file is encrypted with AES-256-GCM or
// stored plain, as the settings say, and always replaced whole (see AtomicFile), so a crash
// leaves the previous or the new version. A load never returns part of a file: a wrong
// password, a damaged, truncated or foreign file all read as missing. Thread-safe.
//
// Names are relative paths inside the folder made of letters, digits, '_', '-' and '.',
// with '/' between folders; no part may be empty or start with '.', so a name can neither
// leave the folder nor collide with a temporary file. Other names are refused and logged.
// What reading a save file found. Unavailable is no damage: the file may be whole, the
// system would not hand it over (permission, I/O error), so it must not be replaced.
enum class SaveFileStatus { Ok, Missing, Damaged, Unavailable };

struct SaveFileRead {
    SaveFileStatus Status = SaveFileStatus::Missing;
    // The text under the key; set only when Status is Ok and the file holds the key.
    std::optional<std::string> Text;
};

class SaveFile {
  public:
    static constexpr const char* DEFAULT_KEY = "MyData";

    // Stores text under key, keeping the file's other keys. A damaged file (or one written
    // with other settings) is set aside (see BrokenFile) and replaced, never lost; a file
    // the system will not let be read is left as it is and the save fails.
    static bool Save(std::string_view name, std::string_view key, std::string_view text,
                     const SaveSettings& settings);
    // The text under key; nothing when the name is refused, the file is missing or
    // unreadable, or it holds no such key.
    static std::optional<std::string> Load(std::string_view name, std::string_view key,
                                           const SaveSettings& settings);
    // The same, saying why there is no text.
    static SaveFileRead Read(std::string_view name, std::string_view key, const SaveSettings& settings);
    static bool Exists(std::string_view name, const SaveSettings& settings);
    // Removes the file; true when no file of that name is left.
    static bool Delete(std::string_view name, const SaveSettings& settings);

    // Saving with encrypting settings first derives a key, which takes a while once a run.
    // PrepareToSave starts that on a worker thread, and while it runs SaveWouldWait is true:
    // a caller that must not stall (start-up, a frame) saves once it is false.
    static void PrepareToSave(const SaveSettings& settings);
    static bool SaveWouldWait(const SaveSettings& settings);

    // Reading an encrypted file derives its key first unless this process already has it.
    // True when the file is there and names a key not derived yet: a reader that must not
    // stall (start-up) reads it on a worker thread. A file that is not a save reads at once.
    static bool ReadWouldWait(std::string_view name, const SaveSettings& settings);

    static bool IsValidName(std::string_view name);
    // Where the file of a valid name lives.
    static std::filesystem::path PathOf(std::string_view name, const SaveSettings& settings);
};

} // namespace Engine
