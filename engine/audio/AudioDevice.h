#pragma once
#include <cstdint>
#include <string>

namespace Engine {

class Mixer;

// The SDL audio device: 48 kHz float stereo in blocks of AudioFormat::BLOCK_FRAMES, pulled
// from the mixer on SDL's audio thread. SDL converts if the hardware wants another format.
class AudioDevice {
  public:
    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens and starts the default device, logging what it got. False, with SDL's reason,
    // when there is no usable device.
    bool Open(Mixer& mixer, std::string& error);
    // Waits for the audio thread to leave the mixer; after this only the caller mixes.
    void Close();
    bool IsOpen() const { return m_device != 0; }
    // The device stopped by itself (unplugged, lost by the driver).
    bool IsLost() const;

  private:
    std::uint32_t m_device = 0;
};

} // namespace Engine
