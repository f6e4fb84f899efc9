/*
 * Turns the bytes of a Standard MIDI File into notes, tempo changes and key signatures timed in
 * ticks. ParseMidi calls Read, which checks the header, walks the chunks and passes the MTrk ones
 * to ReadTrack; both pull their bytes through a ByteReader that only moves forward. The tracks
 * append to one shared MidiFile, so tempos and notes are sorted only once the last track is in.
 * Malformed input throws MidiError, which ParseMidi turns into a message and an empty result, so a
 * half-read file never reaches the caller.
 */
#include "game/records/MidiFile.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string_view>

namespace Quillfen::Purrvale {
namespace {

// Thrown by the byte reader and caught in ParseMidi, so the event loop reads straight
// through without a check after every byte.
struct MidiError {
    std::string Message;
};

// Holds a view of the bytes, not a copy: they must outlive the reader and whatever Text and Take
// return.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_position >= m_bytes.size(); }

    std::uint8_t Byte() {
        Need(1);
        return m_bytes[m_position++];
    }

    // The value has 32 bits, so count may be at most 4. Bytes 01 E0 give 1 × 256 + 224 = 480.
    std::uint32_t BigEndian(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | Byte();
        return value;
    }

    // A variable-length quantity: seven bits per byte, high bit set on all but the last.
    std::uint32_t VariableLength() {
        std::uint32_t value = 0;
        // Bytes 81 48 give 1 × 128 + 72 = 200. Four groups of seven bits stay below 2^28, so the
        // value cannot overflow.
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t byte = Byte();
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return value;
        }
        throw MidiError{"a variable-length number is longer than four bytes"};
    }

    std::string_view Text(std::size_t count) {
        Need(count);
        std::string_view text(reinterpret_cast<const char*>(m_bytes.data() + m_position), count);
        m_position += count;
        return text;
    }

    std::span<const std::uint8_t> Take(std::size_t count) {
        Need(count);
        auto part = m_bytes.subspan(m_position, count);
        m_position += count;
        return part;
    }

    void Skip(std::size_t count) { Take(count); }

  private:
    void Need(std::size_t count) const {
        // Compares with what is left rather than adding count to the position, as a huge count
        // could wrap the sum. The position never passes the end, so the subtraction cannot go
        // below zero.
        if (count > m_bytes.size() - m_position)
            throw MidiError{"the file ends in the middle of a chunk"};
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

constexpr std::uint8_t META = 0xFF;
constexpr std::uint8_t META_TEMPO = 0x51;
constexpr std::uint8_t META_TRACK_NAME = 0x03;
constexpr std::uint8_t META_END_OF_TRACK = 0x2F;
constexpr std::uint8_t META_KEY_SIGNATURE = 0x59;
constexpr std::uint8_t SYSEX = 0xF0;
constexpr std::uint8_t SYSEX_CONTINUATION = 0xF7;

// Reads one MTrk chunk, appending its notes and tempo changes. A note still sounding at
// the end of the track ends there.
void ReadTrack(std::span<const std::uint8_t> chunk, int track, MidiFile& file) {
    ByteReader reader(chunk);
    // Start ticks keyed by channel × 128 + key; a key struck again before its release
    // queues up, and each note-off ends the oldest.
    std::map<int, std::deque<std::uint32_t>> open;
    // Wider than the stored ticks, so a sum past 32 bits is caught by the check below instead of
    // wrapping to an early tick.
    std::uint64_t tick = 0;
    // Zero means no status to repeat; real channel statuses start at 0x80.
    std::uint8_t runningStatus = 0;

    // Ends the oldest open note of this key at the current tick. A note-off with nothing open is
    // ignored.
    auto endNote = [&](int channel, int key) {
        auto found = open.find(channel * 128 + key);
        if (found == open.end() || found->second.empty())
            return;
        const std::uint32_t startTick = found->second.front();
        found->second.pop_front();
        file.Notes.push_back({channel, track, key, startTick, static_cast<std::uint32_t>(tick)});
    };

    while (!reader.AtEnd()) {
        tick += reader.VariableLength();
        if (tick > UINT32_MAX)
            throw MidiError{"a track runs past the largest tick a file can time"};
        std::uint8_t status = reader.Byte();
        if (status == META) {
            // Meta and system exclusive events cancel the running status, so the next channel
            // event must bring its own status byte.
            runningStatus = 0;
            const std::uint8_t type = reader.Byte();
            // The payload is consumed before its type is looked at, which is how unknown meta
            // events are skipped.
            auto data = reader.Take(reader.VariableLength());
            if (type == META_TEMPO) {
                if (data.size() != 3)
                    throw MidiError{"a tempo event does not hold three bytes"};
                // Bytes 07 A1 20 make 500000 microseconds per quarter note, which is 120 BPM.
                const std::uint32_t microseconds = (data[0] << 16) | (data[1] << 8) | data[2];
                if (microseconds == 0)
                    throw MidiError{"a tempo event sets zero microseconds per beat"};
                file.Tempos.push_back({static_cast<std::uint32_t>(tick), microseconds});
            }
            // A signature that is not two bytes is passed over: the key is only a nicety.
            if (type == META_KEY_SIGNATURE && data.size() == 2) {
                // The byte is signed: 0xFD is −3, three flats. Without the cast it would read as
                // 253 sharps.
                const int sharps = static_cast<std::int8_t>(data[0]);
                file.Keys.push_back({static_cast<std::uint32_t>(tick), sharps, data[1] == 1});
            }
            // An empty name leaves the slot empty, so a later name event can still fill it.
            if (type == META_TRACK_NAME && file.TrackNames[track].empty())
                file.TrackNames[track] = std::string(data.begin(), data.end());
            // The event's own delta is already in tick, so notes still held end here. Bytes after
            // it in the chunk are not read.
            if (type == META_END_OF_TRACK)
                break;
            continue;
        }
        if (status == SYSEX || status == SYSEX_CONTINUATION) {
            runningStatus = 0;
            reader.Skip(reader.VariableLength());
            continue;
        }
        std::uint8_t firstData = 0;
        // With the high bit clear this is no status but the first data byte of an event that
        // repeats the last one, so it is kept as data.
        if (status < 0x80) {
            if (runningStatus == 0)
                throw MidiError{"a data byte comes before any status byte"};
            firstData = status;
            status = runningStatus;
        } else {
            if (status >= 0xF0)
                throw MidiError{"a track holds a system message that has no place in a file"};
            runningStatus = status;
            firstData = reader.Byte();
        }
        const int kind = status & 0xF0;
        const int channel = status & 0x0F;
        // Program change and channel pressure carry one data byte; the others two.
        if (kind == 0xC0 || kind == 0xD0)
            continue;
        const std::uint8_t secondData = reader.Byte();
        // Masking to 0..127 keeps the key inside its channel's block of 128 slots.
        const int key = firstData & 0x7F;
        // A note-on with velocity zero counts as a note-off.
        if (kind == 0x90 && secondData > 0) {
            open[channel * 128 + key].push_back(static_cast<std::uint32_t>(tick));
        } else if (kind == 0x80 || kind == 0x90) {
            endNote(channel, key);
        }
    }
    // Slot 323 is channel 2, key 67 (2 × 128 + 67). endNote empties the queue but erases no map
    // entry, so this loop's iterator stays valid.
    for (auto& [slot, notes] : open) {
        while (!notes.empty())
            endNote(slot / 128, slot % 128);
    }
}

MidiFile Read(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    // Checking the size first gives a file of under four bytes this message rather than the one
    // about a broken chunk.
    if (bytes.size() < 4 || reader.Text(4) != "MThd")
        throw MidiError{"not a MIDI file (no MThd header)"};
    const std::uint32_t headerLength = reader.BigEndian(4);
    if (headerLength < 6)
        throw MidiError{"the MThd header is too short"};
    const std::uint32_t format = reader.BigEndian(2);
    const std::uint32_t trackCount = reader.BigEndian(2);
    const std::uint32_t division = reader.BigEndian(2);
    // A header may be longer than the six bytes read here; the rest is stepped over to reach the
    // first chunk.
    reader.Skip(headerLength - 6);
    if (format > 1)
        throw MidiError{"format " + std::to_string(format) + " files are not supported (only 0 and 1)"};
    if (division & 0x8000)
        throw MidiError{"SMPTE time division is not supported (only ticks per quarter note)"};
    if (division == 0)
        throw MidiError{"the header sets zero ticks per quarter note"};
    MidiFile file;
    file.TicksPerQuarter = static_cast<int>(division);

    std::uint32_t tracksRead = 0;
    // Only MTrk chunks count towards the total, and what follows the last announced track is left
    // unread. An announced count of zero gives a file without notes.
    while (!reader.AtEnd() && tracksRead < trackCount) {
        const std::string_view id = reader.Text(4);
        auto chunk = reader.Take(reader.BigEndian(4));
        // Chunks of other kinds may be skipped, as the file format allows.
        if (id != "MTrk")
            continue;
        // ReadTrack indexes TrackNames by track number, so the slot must exist before the call.
        file.TrackNames.emplace_back();
        ReadTrack(chunk, static_cast<int>(tracksRead), file);
        ++tracksRead;
    }
    if (tracksRead < trackCount) {
        throw MidiError{"the header announces " + std::to_string(trackCount) + " tracks but the file holds " +
                        std::to_string(tracksRead)};
    }

    // Stable, so tempo changes on one tick keep the order they were read in. Keys are not sorted
    // and stay track by track.
    std::stable_sort(file.Tempos.begin(), file.Tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
    // Notes were appended as they ended, so this puts them in order of their start.
    std::stable_sort(file.Notes.begin(), file.Notes.end(), [](const MidiNote& a, const MidiNote& b) {
        if (a.StartTick != b.StartTick)
            return a.StartTick < b.StartTick;
        if (a.Channel != b.Channel)
            return a.Channel < b.Channel;
        return a.Key < b.Key;
    });
    return file;
}

} // namespace

std::optional<MidiFile> ParseMidi(std::span<const std::uint8_t> bytes, std::string& error) {
    try {
        return Read(bytes);
    } catch (const MidiError& failure) {
        error = failure.Message;
        return std::nullopt;
    }
}

} // namespace Quillfen::Purrvale
