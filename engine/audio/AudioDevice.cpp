#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

void MixInto(void* mixer, Uint8* stream, int length) {
    const int frames = length / static_cast<int>(sizeof(float) * AudioFormat::CHANNELS);
    const std::uint64_t allocationsBefore = AllocCounter::ThisThread();
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames);
    AllocCounter::AddAudioCallbacks(AllocCounter::ThisThread() - allocationsBefore);
}

} // namespace

bool AudioDevice::Open(Mixer& mixer, std::string& error) {
    Close();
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
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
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
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
}

bool AudioDevice::IsLost() const {
    return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED;
}

} // namespace Engine
