#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Replaces a file so that a crash or power cut at any moment leaves either the old file or
// the new one whole, never a mix: the bytes go to a temporary file in the same folder, are
// flushed to disk, and the temporary file is then renamed over the target. Only a regular
// file is ever replaced: a symbolic link, a folder, a device or a pipe at the target is
// refused, so a write never turns one into a plain file or writes through it.
class AtomicFile {
  public:
    // Writes data to target, creating its folder when needed. On failure the target is
    // untouched, the temporary file is removed and a warning is logged.
    static bool Write(const std::filesystem::path& target, std::string_view data);
    // The same for data that a writer puts into the temporary file by path (an image
    // encoder); `fill` returns false when it failed.
    static bool WriteWith(const std::filesystem::path& target,
                          const std::function<bool(const std::filesystem::path& temp)>& fill);

    // Whether Write may replace target: it is absent or a regular file. Else `refusal` says
    // what is there.
    static bool CanReplace(const std::filesystem::path& target, std::string& refusal);

    // The temporary file that Write uses for target: hidden, beside it, in the same folder
    // (so the rename never crosses a file system). A crash may leave it behind; the next
    // Write overwrites it.
    static std::filesystem::path TempPath(const std::filesystem::path& target);
};

} // namespace Engine
