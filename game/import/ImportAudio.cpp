/*
 * Reads an audio file into interleaved float samples, mixes further audio into them, folds them to
 * one channel, and writes them out as Ogg Vorbis. Decoding and encoding go through libsndfile in
 * blocks of frames, a frame being one sample per channel. The methods share the sample rate,
 * channel count and sample vector, and the sample index is always frame times channels plus
 * channel. Failures come back as an empty optional or false, with the reason in the error string.
 */
#include "game/import/ImportAudio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace Quillfen::Purrvale {
namespace {

// Frames read or written in one call.
constexpr sf_count_t FRAMES_PER_BLOCK = 16384;
// Vorbis quality 0…1: 0.5 is about 160 kbit/s stereo, plenty for a phone's speaker.
constexpr double VORBIS_QUALITY = 0.5;

} // namespace

// Averages each frame's channels, so a stereo frame of 0.2 and 0.6 becomes 0.4 and the result
// cannot exceed the loudest channel. With one channel or none the samples are returned as they
// are, which also keeps the division below away from zero.
std::vector<float> ImportAudio::Mono() const {
    if (Channels <= 1)
        return Samples;
    std::vector<float> mono(Samples.size() / Channels);
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < Channels; ++channel)
            sum += Samples[frame * Channels + channel];
        mono[frame] = sum / static_cast<float>(Channels);
    }
    return mono;
}

std::optional<ImportAudio> ImportAudio::Decode(const std::filesystem::path& file, std::string& error) {
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(file, failure);
    if (failure) {
        error = file.string() + ": the audio file is missing or cannot be read";
        return std::nullopt;
    }
    if (size > MAX_FILE_BYTES) {
        error =
            file.string() + ": the audio file is larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB";
        return std::nullopt;
    }
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) {
        error = file.string() + ": the audio cannot be decoded (" + sf_strerror(nullptr) + ")";
        return std::nullopt;
    }
    ImportAudio audio;
    audio.SampleRate = info.samplerate;
    audio.Channels = info.channels;
    // Checked before the values are used to size the block and the frame limit below.
    if (info.samplerate < 8000 || info.samplerate > 192000 || info.channels < 1 || info.channels > 8) {
        sf_close(sound);
        error = file.string() + ": the audio has a sample rate or channel count the game cannot play";
        return std::nullopt;
    }
    const auto maxFrames = static_cast<sf_count_t>(MAX_SECONDS * info.samplerate);
    std::vector<float> block(static_cast<std::size_t>(FRAMES_PER_BLOCK * info.channels));
    sf_count_t frames = 0;
    while (true) {
        // Zero ends the loop both at the end of the file and on a decoding error; sf_error tells
        // them apart afterwards.
        const sf_count_t read = sf_readf_float(sound, block.data(), FRAMES_PER_BLOCK);
        if (read <= 0)
            break;
        frames += read;
        // Frames are counted as they are decoded, so the limit does not rely on the length the
        // file declares, and a block that crosses it is never stored.
        if (frames > maxFrames) {
            sf_close(sound);
            error = file.string() + ": the song is longer than " +
                    std::to_string(static_cast<int>(MAX_SECONDS / 60)) + " minutes";
            return std::nullopt;
        }
        audio.Samples.insert(audio.Samples.end(), block.begin(), block.begin() + read * info.channels);
    }
    // Must be read before sf_close, which frees the handle.
    const int failed = sf_error(sound);
    sf_close(sound);
    if (failed != SF_ERR_NO_ERROR) {
        error = file.string() + ": the audio cannot be decoded (" + sf_error_number(failed) + ")";
        return std::nullopt;
    }
    if (audio.Samples.empty()) {
        error = file.string() + ": the audio holds no sound";
        return std::nullopt;
    }
    // An infinite sample would make the peak in MixIn infinite, and dividing by it would silence
    // the rest of the song.
    for (float& sample : audio.Samples)
        if (!std::isfinite(sample))
            sample = 0.0f;
    return audio;
}

bool ImportAudio::MixIn(const ImportAudio& other, std::string& error) {
    // Samples are added index by index, so both sides need the same rate and interleaving. A
    // mismatch leaves this audio untouched.
    if (other.SampleRate != SampleRate || other.Channels != Channels) {
        error = "its sample rate or channel count differs from the song's";
        return false;
    }
    if (other.Samples.size() > Samples.size())
        Samples.resize(other.Samples.size(), 0.0f);
    float peak = 0.0f;
    for (std::size_t i = 0; i < other.Samples.size(); ++i) {
        Samples[i] += other.Samples[i];
        peak = std::max(peak, std::abs(Samples[i]));
    }
    // The whole song is scaled by one factor, which keeps its balance: with a peak of 1.5, that
    // sample becomes 1.0 and a 0.3 elsewhere 0.2. Quieter mixes keep their level.
    if (peak > 1.0f) {
        for (float& sample : Samples)
            sample /= peak;
    }
    return true;
}

bool ImportAudio::WriteOggVorbis(const std::filesystem::path& file, std::string& error,
                                 const std::function<void(double)>& onProgress) const {
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = Channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) {
        error = "cannot write " + file.string() + " (" + sf_strerror(nullptr) + ")";
        return false;
    }
    double quality = VORBIS_QUALITY;
    // The quality has to be set before the first write, when the encoder starts.
    sf_command(sound, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In blocks: handed a whole song in one call, the Vorbis encoder overruns its own buffers
    // (a few minutes of audio crashed it).
    const auto frames = static_cast<sf_count_t>(Samples.size() / Channels);
    sf_count_t written = 0;
    while (written < frames) {
        // The last block is whatever remains: 40000 frames go out as 16384, 16384 and 7232.
        const sf_count_t block = std::min<sf_count_t>(FRAMES_PER_BLOCK, frames - written);
        const sf_count_t wrote = sf_writef_float(sound, Samples.data() + written * Channels, block);
        // A short write leaves the count below the total, so the check after closing reports it.
        if (wrote != block)
            break;
        written += wrote;
        if (onProgress)
            onProgress(static_cast<double>(written) / static_cast<double>(frames));
    }
    // Closing finishes the stream and can itself fail, so its result counts towards success.
    const int failed = sf_close(sound);
    if (written != frames || failed != 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace Quillfen::Purrvale
