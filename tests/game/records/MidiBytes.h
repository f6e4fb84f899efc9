#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Standard MIDI Files written byte by byte, so a test shows the events it feeds in.
namespace MidiBytes {

using Bytes = std::vector<std::uint8_t>;

inline void BigEndian(Bytes& out, std::uint32_t value, int count) {
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One event of a track: a delta time in ticks, then its bytes.
struct Event {
    std::uint32_t Tick; // absolute; the track turns them into deltas
    Bytes Message;
};

inline Event Tempo(std::uint32_t tick, double bpm) {
    Event event{tick, {0xFF, 0x51, 0x03}};
    BigEndian(event.Message, static_cast<std::uint32_t>(60e6 / bpm), 3);
    return event;
}
inline Event Name(const std::string& name) {
    Event event{0, {0xFF, 0x03, static_cast<std::uint8_t>(name.size())}};
    event.Message.insert(event.Message.end(), name.begin(), name.end());
    return event;
}
inline Event On(std::uint32_t tick, int key) {
    return {tick, {0x90, static_cast<std::uint8_t>(key), 100}};
}
inline Event Off(std::uint32_t tick, int key) {
    return {tick, {0x80, static_cast<std::uint8_t>(key), 0}};
}

// Events in any order; each track is sorted by tick (a stable sort keeps a note-off before a
// note-on given after it at the same tick).
inline Bytes Track(std::vector<Event> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.Tick < b.Tick; });
    Bytes body;
    std::uint32_t last = 0;
    for (const Event& event : events) {
        std::uint32_t delta = event.Tick - last;
        last = event.Tick;
        Bytes quantity{static_cast<std::uint8_t>(delta & 0x7F)};
        while (delta >>= 7)
            quantity.insert(quantity.begin(), static_cast<std::uint8_t>(0x80 | (delta & 0x7F)));
        body.insert(body.end(), quantity.begin(), quantity.end());
        body.insert(body.end(), event.Message.begin(), event.Message.end());
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    Bytes chunk{'M', 'T', 'r', 'k'};
    BigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

inline std::string File(int ticksPerQuarter, const std::vector<Bytes>& tracks) {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    BigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
    BigEndian(file, static_cast<std::uint32_t>(ticksPerQuarter), 2);
    for (const Bytes& track : tracks)
        file.insert(file.end(), track.begin(), track.end());
    return std::string(file.begin(), file.end());
}

} // namespace MidiBytes
