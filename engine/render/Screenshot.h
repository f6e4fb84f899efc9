#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>

namespace Engine {

class RenderDevice;

// PNG captures of the frame.
class Screenshot {
  public:
    // Writes what the device has drawn so far this frame. False, with the reason logged,
    // when the frame cannot be read or the file cannot be written.
    static bool Save(const RenderDevice& device, const std::filesystem::path& file);
    // Captures the next frame the render pipeline draws, before it is shown (a window's
    // frame cannot be read after that). `done` hears whether the file was written.
    static void Request(std::filesystem::path file, std::function<void(bool)> done = {});
    static bool Pending();
    // Forgets the requests not taken yet, without calling them back (their asker is gone).
    static void CancelRequests();

    // How many captures have been taken so far: a frame that took one spent time and memory
    // on the capture itself, which measurements of the game leave out.
    static std::uint64_t CapturesTaken();

    // Render pipeline only: saves the requested captures from the finished frame.
    static void SaveRequested(const RenderDevice& device);
};

} // namespace Engine
