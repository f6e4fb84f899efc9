/*
 * Connects the mixer to SDL's audio output. Open fills m_callback, opens the device and unpauses
 * it; from then on SDL calls MixInto on its audio thread, which finds the mixer and the clock's
 * origin through that record. SDL holds the record's address, so it must stay in place until
 * Close.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

void MixInto(void* userdata, Uint8* stream, int length) {
    const auto& callback = *static_cast<const AudioDevice::Callback*>(userdata);
    const int frames = length / static_cast<int>(sizeof(float) * AudioFormat::CHANNELS);
    // The count is per thread, so the difference covers only what this callback allocates.
    const std::uint64_t allocationsBefore = AllocCounter::ThisThread();
    const double time =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - callback.Epoch).count();
    // This block is heard after the buffer the device is playing now.
    callback.Target->Mix(reinterpret_cast<float*>(stream), frames, time,
                         static_cast<std::uint64_t>(frames) + callback.DeviceFrames);
    AllocCounter::AddAudioCallbacks(AllocCounter::ThisThread() - allocationsBefore);
}

} // namespace

bool AudioDevice::Open(Mixer& mixer, std::chrono::steady_clock::time_point epoch, std::string& error) {
    // Stops an earlier device first, so that its callback cannot read m_callback while it is
    // rewritten.
    Close();
    m_callback.Target = &mixer;
    m_callback.Epoch = epoch;
    m_callback.DeviceFrames = AudioFormat::BLOCK_FRAMES;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioFormat::SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioFormat::CHANNELS;
    wanted.samples = AudioFormat::BLOCK_FRAMES;
    wanted.callback = MixInto;
    wanted.userdata = &m_callback;
    SDL_AudioSpec obtained{};
    // The final 0 allows no format changes: SDL converts for the hardware, and MixInto can rely on
    // getting float frames.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device opens paused, so the obtained buffer size is in place before the first callback
    // reads it.
    m_callback.DeviceFrames = obtained.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    char* output = nullptr;
    SDL_AudioSpec defaultSpec{};
    const bool named = SDL_GetDefaultAudioInfo(&output, &defaultSpec, 0) == 0 && output;
    m_name = std::string(driver ? driver : "unknown driver") + ": " + (named ? output : "default output");
    // SDL allocated this name and m_name has its own copy; freeing null does nothing.
    SDL_free(output);
    Log::Info("audio: device open (" + std::string(driver ? driver : "unknown driver") + "), " +
              std::to_string(obtained.freq) + " Hz, " + std::to_string(obtained.channels) + " channels, " +
              (SDL_AUDIO_ISFLOAT(obtained.format) ? "float" : "integer") + " " +
              std::to_string(SDL_AUDIO_BITSIZE(obtained.format)) + "-bit, " +
              std::to_string(obtained.samples) + " frames per buffer");
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioDevice::Close() {
    if (m_device == 0)
        return;
    // No callback runs once this returns, so the mixer may go away after Close.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
    m_name.clear();
}

// An open device reports playing or paused; stopped, with the id still held, means the device
// itself has gone.
bool AudioDevice::IsLost() const {
    return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED;
}

} // namespace Engine
