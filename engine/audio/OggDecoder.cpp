/*
 * Feeds Ogg Vorbis from memory or a stdio file to libvorbisfile through callbacks and turns its
 * per-channel float output into interleaved stereo. Open and OpenFile differ in the source and
 * callbacks they set up; both then pass a State to Start, which vets the stream before making it
 * the decoder's own. Read and Seek work on that State, so they do nothing until an open has
 * succeeded, nor after a later one has failed.
 */
#include "engine/audio/OggDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace Engine {
namespace {

// A decode call may meet a few holes (lost or damaged pages) in a row; past this many the
// stream is treated as ended rather than spinning on garbage.
constexpr int MAX_HOLES = 64;
constexpr int MAX_CHUNK_FRAMES = 4096;

struct MemoryReader {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Offset = 0;
};

std::size_t ReadMemory(void* destination, std::size_t size, std::size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0)
        return 0;
    // Only whole items are copied: with 100 bytes left and size 1, a request for 8500 gives 100.
    // The subtraction cannot wrap because SeekMemory keeps Offset at or below Size.
    const std::size_t items = std::min(count, (reader->Size - reader->Offset) / size);
    std::memcpy(destination, reader->Data + reader->Offset, items * size);
    reader->Offset += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(reader->Offset);
    if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(reader->Size);
    const ogg_int64_t target = base + offset;
    // The end itself is a valid target, as the library seeks there to find the length; a refused
    // target leaves Offset where it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(reader->Size))
        return -1;
    reader->Offset = static_cast<std::size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->Offset);
}

std::size_t ReadFile(void* destination, std::size_t size, std::size_t count, void* source) {
    return std::fread(destination, size, count, static_cast<std::FILE*>(source));
}

int SeekFile(void* source, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<std::FILE*>(source), static_cast<off_t>(offset), whence);
}

long TellFile(void* source) {
    return static_cast<long>(ftello(static_cast<std::FILE*>(source)));
}

const char* OpenErrorText(int code) {
    switch (code) {
    case OV_ENOTVORBIS:
        return "not an Ogg Vorbis stream";
    case OV_EBADHEADER:
        return "broken Vorbis header";
    case OV_EVERSION:
        return "unsupported Vorbis version";
    case OV_EREAD:
        return "the data ends inside the headers";
    default:
        return "unreadable Ogg Vorbis data";
    }
}

} // namespace

struct OggDecoder::State {
    MemoryReader Reader;
    // The file read from, when the stream is one; closed here, as the library is not asked to.
    std::FILE* File_ = nullptr;
    OggVorbis_File File{};
    // A failed open has already been cleared by the library.
    bool Opened = false;
    // The library's state goes first, while the file it reads from is still open.
    ~State() {
        if (Opened)
            ov_clear(&File);
        if (File_)
            std::fclose(File_);
    }
};

OggDecoder::OggDecoder() = default;
OggDecoder::~OggDecoder() = default;

bool OggDecoder::Open(std::span<const std::uint8_t> bytes, std::string& error) {
    m_state.reset();
    if (bytes.empty()) {
        error = "no data";
        return false;
    }
    auto state = std::make_unique<State>();
    state->Reader = {bytes.data(), bytes.size(), 0};
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    // The library keeps the pointer to Reader for later reads; it stays good because the State
    // lives on the heap and only its owner changes.
    if (int code = ov_open_callbacks(&state->Reader, &state->File, nullptr, 0, callbacks); code != 0) {
        error = OpenErrorText(code);
        return false;
    }
    return Start(std::move(state), error);
}

bool OggDecoder::OpenFile(const std::filesystem::path& path, std::string& error) {
    m_state.reset();
    auto state = std::make_unique<State>();
    state->File_ = std::fopen(path.c_str(), "rb");
    if (!state->File_) {
        error = "cannot read " + path.string();
        return false;
    }
    const ov_callbacks callbacks{ReadFile, SeekFile, nullptr, TellFile};
    if (int code = ov_open_callbacks(state->File_, &state->File, nullptr, 0, callbacks); code != 0) {
        error = OpenErrorText(code);
        return false;
    }
    return Start(std::move(state), error);
}

// Opened is set before the checks, so that a refused stream, destroyed with the by-value state,
// still goes through ov_clear. The members change only once every check has passed.
bool OggDecoder::Start(std::unique_ptr<State> state, std::string& error) {
    state->Opened = true;
    const vorbis_info* info = ov_info(&state->File, -1);
    // With -1 this is the total over all chained links; an error code is negative and so lands in
    // the "no audio" case.
    const ogg_int64_t length = ov_pcm_total(&state->File, -1);
    if (!info || info->channels < 1) {
        error = "no audio channels";
    } else if (info->rate < MIN_SAMPLE_RATE || info->rate > MAX_SAMPLE_RATE) {
        error = "unsupported sample rate " + std::to_string(info->rate);
    } else if (length <= 0) {
        error = "no audio";
    } else {
        m_sampleRate = static_cast<int>(info->rate);
        m_channels = info->channels;
        m_lengthFrames = static_cast<std::uint64_t>(length);
        m_state = std::move(state);
        return true;
    }
    return false;
}

std::size_t OggDecoder::Read(float* out, std::size_t frames) {
    if (!m_state)
        return 0;
    std::size_t done = 0;
    int holes = 0;
    while (done < frames) {
        float** pcm = nullptr;
        int link = 0;
        const int want = static_cast<int>(std::min<std::size_t>(frames - done, MAX_CHUNK_FRAMES));
        // This may give fewer frames than asked, so the loop goes on until the request is filled.
        // Holes are counted over the whole call: the 64th fails the test and, being negative, ends
        // the loop like any other error, with the frames done so far returned.
        const long got = ov_read_float(&m_state->File, &pcm, want, &link);
        if (got == OV_HOLE && ++holes < MAX_HOLES)
            continue;
        if (got <= 0)
            break;
        // Chained links may differ in channel count, so it is looked up for the link just decoded.
        // The pcm arrays belong to the library and hold only until its next call, hence the copy
        // here.
        const vorbis_info* info = ov_info(&m_state->File, link);
        const float* left = pcm[0];
        const float* right = info && info->channels > 1 ? pcm[1] : pcm[0];
        float* target = out + done * 2;
        for (long i = 0; i < got; ++i) {
            target[i * 2] = left[i];
            target[i * 2 + 1] = right[i];
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool OggDecoder::Seek(std::uint64_t frame) {
    return m_state && ov_pcm_seek(&m_state->File, static_cast<ogg_int64_t>(frame)) == 0;
}

} // namespace Engine
