#pragma once
#include <chrono>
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
    // Callback times are given to the mixer as seconds since `epoch`.
    bool Open(Mixer& mixer, std::chrono::steady_clock::time_point epoch, std::string& error);
    // Waits for the audio thread to leave the mixer; after this only the caller mixes.
    void Close();
    bool IsOpen() const { return m_device != 0; }
    // The device stopped by itself (unplugged, lost by the driver).
    bool IsLost() const;
    // The driver and the output it plays on ("pulseaudio: Built-in Audio"), as open; empty
    // while closed.
    const std::string& Name() const { return m_name; }

    // What the audio callback works with.
    struct Callback {
        Mixer* Target = nullptr;
        std::chrono::steady_clock::time_point Epoch;
        // Frames the device holds besides the block being handed over: one buffer playing.
        std::uint64_t DeviceFrames = 0;
    };

  private:
    std::uint32_t m_device = 0;
    Callback m_callback;
    std::string m_name;
};

} // namespace Engine
