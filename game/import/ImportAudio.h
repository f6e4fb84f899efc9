#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quillfen::Purrvale {

// Audio as the importer handles it: interleaved float samples in -1…1.
struct ImportAudio {
    int SampleRate = 0;
    int Channels = 0;
    std::vector<float> Samples;

    double Seconds() const {
        return SampleRate > 0 && Channels > 0 ? static_cast<double>(Samples.size()) / Channels / SampleRate
                                              : 0.0;
    }
    // The channels averaged into one, for analysis.
    std::vector<float> Mono() const;

    // Files larger than this are not read, and longer songs not kept: a 20-minute song as
    // 320 kbit/s MP3 is under 50 MB, and decoded to float stereo it takes about 400 MB.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;
    static constexpr double MAX_SECONDS = 20.0 * 60.0;

    // Decodes an OGG, FLAC, WAV or MP3 file through libsndfile. On failure returns nothing
    // and says why, naming the file.
    static std::optional<ImportAudio> Decode(const std::filesystem::path& file, std::string& error);
    // Adds `other` into this audio (a stem of the same song), sample for sample; a stem of
    // another rate or channel count is refused. The sum is scaled down where it would clip.
    bool MixIn(const ImportAudio& other, std::string& error);
    // Writes Ogg Vorbis, the one format the game plays songs from. Encoding takes a while, so
    // `onProgress` (may be empty) hears the share written, 0…1, as it goes.
    bool WriteOggVorbis(const std::filesystem::path& file, std::string& error,
                        const std::function<void(double)>& onProgress = {}) const;
};

} // namespace Quillfen::Purrvale
