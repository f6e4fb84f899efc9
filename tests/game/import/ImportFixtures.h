#pragma once
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/records/MidiBytes.h"

namespace ImportFixtures {

// A 44.1 kHz stereo sound of `seconds`: quiet noise, with a plucked 880 Hz note at each onset
// (a 2 ms attack, then a decay over a quarter second), so an onset detector has something to
// find and a decoder a real file to read. A note of `held` seconds sounds on at full level.
// The file is Ogg Vorbis when its name ends in .ogg, else 16-bit WAV.
inline void WriteAudio(const std::filesystem::path& file, double seconds,
                       const std::vector<double>& onsets = {}, int sampleRate = 44100, int channels = 2,
                       double held = 0.0) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format =
        file.extension() == ".ogg" ? SF_FORMAT_OGG | SF_FORMAT_VORBIS : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<float> samples(frames * channels, 0.0f);
    unsigned noise = 12345;
    for (std::size_t i = 0; i < frames; ++i) {
        noise = noise * 1103515245u + 12345u;
        const float hiss = (static_cast<float>((noise >> 16) & 0x7FFF) / 32768.0f - 0.5f) * 0.002f;
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = hiss;
    }
    for (double onset : onsets) {
        const auto start = static_cast<std::size_t>(onset * sampleRate);
        const auto length = static_cast<std::size_t>((held > 0 ? held + 0.3 : 0.3) * sampleRate);
        for (std::size_t k = 0; k < length && start + k < frames; ++k) {
            const double t = static_cast<double>(k) / sampleRate;
            const double attack = std::min(1.0, t / 0.002);
            const double decay = held > 0 ? (t < held ? 1.0 : std::exp(-(t - held) * 25)) : std::exp(-t * 25);
            const float v = static_cast<float>(0.5 * std::sin(2 * M_PI * 880 * t) * attack * decay);
            for (int c = 0; c < channels; ++c)
                samples[(start + k) * channels + c] += v;
        }
    }
    sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(sound);
}

// An .osu file's text: a header with this audio and difficulty, one tempo, and circles
// every `step` ms from `first` ms.
inline std::string OsuText(const std::string& audio, const std::string& version, int count, int first = 1000,
                           int step = 500, double beatLength = 500) {
    std::string text =
        "osu file format v14\n\n[General]\nAudioFilename: " + audio +
        "\nPreviewTime: 2000\nMode: 0\n\n[Metadata]\nTitle:Imported Tune\nArtist:Someone\nVersion:" +
        version + "\n\n[Difficulty]\nSliderMultiplier:1.4\n\n[TimingPoints]\n0," +
        std::to_string(beatLength) + ",4,2,0,100,1,0\n\n[HitObjects]\n";
    for (int i = 0; i < count; ++i)
        text += "256,192," + std::to_string(first + i * step) + ",1,0,0:0:0:0:\n";
    return text;
}

// A song folder: song.ini, a notes.mid with a note every beat at 120 BPM from `firstSeconds`
// in both the Expert (96) and the Easy (60) range, and its audio files (name, seconds), each
// sounding a pluck on every beat. `trackName` names the chart track; older files name none.
inline void WriteSongFolder(const std::filesystem::path& dir, int beats,
                            const std::vector<std::pair<std::string, double>>& audio,
                            double firstSeconds = 0.5, const std::string& trackName = "PART GUITAR") {
    using namespace MidiBytes;
    constexpr int DIVISION = 480; // ticks a beat, and a beat is half a second at 120 BPM
    std::vector<Event> notes;
    if (!trackName.empty())
        notes.push_back(Name(trackName));
    std::vector<double> onsets;
    for (int beat = 0; beat < beats; ++beat) {
        const auto tick = static_cast<std::uint32_t>(firstSeconds * 2 * DIVISION) + beat * DIVISION;
        for (int key : {96, 60}) {
            notes.push_back(On(tick, key));
            notes.push_back(Off(tick + DIVISION / 8, key));
        }
        onsets.push_back(firstSeconds + beat * 0.5);
    }
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "song.ini", std::ios::binary) << "[Song]\nname = Folder Song\nartist = Folk\n";
    std::ofstream(dir / "notes.mid", std::ios::binary)
        << File(DIVISION, {Track({Tempo(0, 120)}), Track(notes)});
    for (const auto& [name, seconds] : audio)
        WriteAudio(dir / name, seconds, onsets);
}

} // namespace ImportFixtures
