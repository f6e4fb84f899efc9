#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quillfen::Purrvale {

// A note of a Standard MIDI File, from its note-on to its note-off, in ticks.
struct MidiNote {
    int Channel = 0; // 0..15, as stored in the file
    int Track = 0;   // the MTrk chunk it came from, counting from 0
    int Key = 0;
    std::uint32_t StartTick = 0;
    std::uint32_t EndTick = 0;
};

struct TempoChange {
    std::uint32_t Tick = 0;
    std::uint32_t MicrosecondsPerQuarter = 0;
};

// A key signature meta event: −7 (seven flats) … 7 (seven sharps), and major or minor.
struct KeySignature {
    std::uint32_t Tick = 0;
    int Sharps = 0;
    bool Minor = false;
};

// What the chart needs from a MIDI file: the notes of every track, the tempo map and the
// key signatures.
struct MidiFile {
    int TicksPerQuarter = 0;
    std::vector<KeySignature> Keys;
    // Each track's name (its first track-name event), by track; empty for a track without one.
    std::vector<std::string> TrackNames; // in the order read, track by track
    std::vector<TempoChange> Tempos;     // in tick order, from every track
    std::vector<MidiNote> Notes;         // ordered by start tick
};

// Reads a type 0 or type 1 file with a ticks-per-quarter time base. On failure returns
// nothing and says why in `error`.
std::optional<MidiFile> ParseMidi(std::span<const std::uint8_t> bytes, std::string& error);

} // namespace Quillfen::Purrvale
