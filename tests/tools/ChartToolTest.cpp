/*
 * Tests the path from MIDI bytes to a checked chart, one stage at a time. Small helpers nest
 * events into tracks and tracks into a file, which ParseMidi reads; TempoMap and ChannelNotes then
 * turn its ticks into seconds. The ChartBuilder tests start from timed notes instead, and the
 * ChartCheck tests feed charts built from such notes back in as JSON text, some of them damaged on
 * purpose. Expected times are worked out by hand from the ticks and tempos in each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/records/ChartBuilder.h"
#include "game/records/MidiFile.h"
#include "game/records/SongKey.h"
#include "game/records/SongMusicDataModel.h"
#include "game/records/TempoMap.h"
#include "tools/chart/ChartCheck.h"

namespace {

using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Tools;
using Bytes = std::vector<std::uint8_t>;

// Builds Standard MIDI Files byte by byte, so each test shows the events it feeds in.
void AppendBigEndian(Bytes& out, std::uint32_t value, int count) {
    // Shifts run from the highest wanted byte down to 0, and bits above `count` bytes are dropped:
    // 500000 (0x7A120) with a count of 3 gives 07 A1 20.
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A MIDI variable-length number holds seven bits a byte, with the top bit set on each byte but the
// last. The last group is made first and higher ones go in front of it: 480 is 3 * 128 + 96, so it
// becomes 83 60. Zero still gives one byte.
Bytes Delta(std::uint32_t ticks) {
    Bytes groups{static_cast<std::uint8_t>(ticks & 0x7F)};
    while (ticks >>= 7)
        groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (ticks & 0x7F)));
    return groups;
}

// Puts the delta time before the message and checks nothing, which lets tests leave out the status
// byte or send a malformed message.
Bytes Event(std::uint32_t delta, Bytes message) {
    Bytes event = Delta(delta);
    event.insert(event.end(), message.begin(), message.end());
    return event;
}

// The tempo meta message states its own length, 3, so the value must be written in exactly three
// bytes.
Bytes Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
    Bytes message{0xFF, 0x51, 0x03};
    AppendBigEndian(message, microsecondsPerQuarter, 3);
    return Event(delta, message);
}

// Joins the events and closes them with an end-of-track message at delta 0, so the track ends at
// the tick of its last event. The chunk length counts that message too, but not the eight bytes of
// chunk name and length.
Bytes Track(const std::vector<Bytes>& events) {
    Bytes body;
    for (const Bytes& event : events)
        body.insert(body.end(), event.begin(), event.end());
    const Bytes end = Event(0, {0xFF, 0x2F, 0x00});
    body.insert(body.end(), end.begin(), end.end());
    Bytes chunk{'M', 'T', 'r', 'k'};
    AppendBigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

// The header is 14 bytes long: the format is at offset 8, the track count at 10 and the ticks per
// quarter at 12, high byte first. RejectsFilesItCannotTime patches bytes by these offsets, so the
// layout must not move.
Bytes File(int format, int ticksPerQuarter, const std::vector<Bytes>& tracks) {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    AppendBigEndian(file, static_cast<std::uint32_t>(format), 2);
    AppendBigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
    AppendBigEndian(file, static_cast<std::uint32_t>(ticksPerQuarter), 2);
    for (const Bytes& track : tracks)
        file.insert(file.end(), track.begin(), track.end());
    return file;
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a function
// that returns one. After a failure the caller goes on with an empty MidiFile.
MidiFile Parse(const Bytes& bytes) {
    std::string error;
    std::optional<MidiFile> file = ParseMidi(bytes, error);
    EXPECT_TRUE(file) << error;
    return file.value_or(MidiFile{});
}

// 480 ticks a beat; 120 BPM for the first two beats, then 60 BPM.
const Bytes TEMPO_TRACK = Track({Tempo(0, 500000), Tempo(960, 1000000)});

// A key signature message carries a signed count of sharps and a minor flag, so 0xFF is -1, one
// flat. The malformed message states a length of 1, and the note after it must still be read,
// which shows that the parser skipped the right number of bytes.
TEST(MidiFile, ReadsKeySignaturesAndPassesOverMalformedOnes) {
    // Four sharps major at the start, one flat minor later, and a signature one byte short.
    const Bytes track =
        Track({Event(0, {0xFF, 0x59, 0x02, 0x04, 0x00}), Event(960, {0xFF, 0x59, 0x02, 0xFF, 0x01}),
               Event(0, {0xFF, 0x59, 0x01, 0x02}), Event(0, {0x90, 60, 100}), Event(480, {0x80, 60, 0})});
    const MidiFile file = Parse(File(1, 480, {TEMPO_TRACK, track}));
    ASSERT_EQ(file.Keys.size(), 2u);
    EXPECT_EQ(file.Keys[0].Tick, 0u);
    EXPECT_EQ(SongKey::FromKeySignature(file.Keys[0].Sharps, file.Keys[0].Minor), "E");
    EXPECT_EQ(file.Keys[1].Tick, 960u);
    EXPECT_EQ(SongKey::FromKeySignature(file.Keys[1].Sharps, file.Keys[1].Minor), "Dm");
    EXPECT_EQ(file.Notes.size(), 1u);
}

// The tempo changes sit in the first track and the notes in the second, so the times come out
// right only if the tempos of one track apply to the other.
TEST(MidiFile, Type1TimesNotesThroughTempoChangesOfAnyTrack) {
    // Channel 1 holds a beat at tick 0, and a note across the change (tick 720 to 1440)
    // written with running status and ended by a zero-velocity note-on. Channel 10
    // plays alongside.
    const Bytes melody = Track({
        Event(0, {0x90, 60, 100}),
        Event(480, {0x80, 60, 0}),
        Event(240, {0x90, 64, 90}),
        Event(720, {64, 0}),
        Event(0, {0x99, 36, 80}),
        Event(100, {0x89, 36, 0}),
    });
    const MidiFile file = Parse(File(1, 480, {TEMPO_TRACK, melody}));
    ASSERT_EQ(file.Notes.size(), 3u);
    const TempoMap tempo(file.TicksPerQuarter, file.Tempos);

    const std::vector<TimedNote> notes = ChannelNotes(file, tempo, 1);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_DOUBLE_EQ(notes[0].Start, 0.0);
    EXPECT_DOUBLE_EQ(notes[0].End, 0.5);
    // Tick 720 is 1.5 beats of 0.5 s, so 0.75 s. The note ends at tick 1440: the first 960 ticks
    // take 1.0 s, and the 480 after the change take another 1.0 s.
    EXPECT_DOUBLE_EQ(notes[1].Start, 0.75);
    EXPECT_DOUBLE_EQ(notes[1].End, 1.0 + 480 / 480.0); // half a beat at 120, a beat at 60
    EXPECT_DOUBLE_EQ(tempo.BeatsPerMinuteAt(0), 120.0);
    EXPECT_DOUBLE_EQ(tempo.BeatsPerMinuteAt(1440), 60.0);
    // Channels are counted from 1 here, while the low half of a status byte counts from 0: 0x99 is
    // a note-on for channel 10.
    EXPECT_EQ(ChannelNotes(file, tempo, 10).size(), 1u);
}

// With 96 ticks a beat, the note starts after one beat of 0.5 s. The program change at tick 96 +
// 192 = 288 only moves the end of the track to three beats, 1.5 s, where the note that was never
// released must end.
TEST(MidiFile, Type0WithoutTempoPlaysAt120AndEndsOpenNotesAtTrackEnd) {
    const MidiFile file = Parse(File(0, 96, {Track({Event(96, {0x90, 67, 70}), Event(192, {0xC0, 5})})}));
    const TempoMap tempo(file.TicksPerQuarter, file.Tempos);
    const std::vector<TimedNote> notes = ChannelNotes(file, tempo, 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_DOUBLE_EQ(notes[0].Start, 0.5);
    EXPECT_DOUBLE_EQ(notes[0].End, 1.5);
}

TEST(MidiFile, RejectsFilesItCannotTime) {
    Bytes truncated = File(1, 480, {TEMPO_TRACK});
    // Cuts off the end-of-track message while the chunk still states its full length.
    truncated.resize(truncated.size() - 3);
    Bytes smpte = File(0, 480, {TEMPO_TRACK});
    // Byte 12 is the high byte of the time division; a set top bit marks it as SMPTE time instead
    // of ticks per quarter.
    smpte[12] = 0xE7; // -25 frames per second
    Bytes missingTrack = File(1, 480, {TEMPO_TRACK});
    missingTrack[11] = 2; // announces two tracks
    const struct {
        const char* Name;
        Bytes File;
        const char* Says;
    } cases[] = {
        {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 6}, "MThd"},
        {"truncated", truncated, "ends in the middle"},
        {"format 2", File(2, 480, {TEMPO_TRACK}), "format 2"},
        {"SMPTE", smpte, "SMPTE"},
        {"missing track", missingTrack, "announces 2 tracks"},
        {"data before status", File(0, 480, {Track({Event(0, {60, 100})})}), "status"},
    };
    // Each message must hold the words of its own case, so a file refused for some other reason
    // fails the test.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseMidi(c.File, error)) << c.Name;
        EXPECT_NE(error.find(c.Says), std::string::npos) << c.Name << ": " << error;
    }
}

// A beat lasts 60 / BPM seconds, held between 0.3 and 0.6: 150 BPM gives 0.4, 60 BPM would give
// 1.0 and is held at 0.6, and 240 BPM would give 0.25 and is raised to 0.3.
TEST(ChartBuilder, DurationNoteIsOneBeatWithinBounds) {
    const struct {
        double Bpm;
        float DurationNote;
    } cases[] = {{120, 0.5f}, {150, 0.4f}, {100, 0.6f}, {60, 0.6f}, {240, 0.3f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DurationNoteForTempo(c.Bpm), c.DurationNote) << c.Bpm;
}

TEST(ChartBuilder, MergesNotesTooCloseToEatAndChords) {
    const std::vector<TimedNote> notes = {
        {1.0, 1.25}, {1.0, 1.5}, // a chord: one event lasting as long as its longest note
        {1.1, 1.2},              // 0.1 s after the event: part of it
        {1.3, 1.5},              // 0.3 s after: an event of its own
        {1.4, 1.9},              // 0.1 s after that: extends it
        {2.0, 2.1},
    };
    const SongMusicDataModel chart = BuildChart("Merge", notes, 0.5f);
    ASSERT_EQ(chart.eventList.size(), 3u);
    EXPECT_FLOAT_EQ(chart.eventList[0].StartTime, 1.0f);
    EXPECT_FLOAT_EQ(chart.eventList[0].EndTime, 1.3f); // its 1.5 s end is cut at the next start
    EXPECT_TRUE(chart.eventList[0].IsDuet);
    EXPECT_FLOAT_EQ(chart.eventList[1].StartTime, 1.3f);
    EXPECT_FLOAT_EQ(chart.eventList[1].EndTime, 1.9f);
    // The note at 1.4 only lengthened this event; it did not start together with the one at 1.3,
    // so the event is no duet.
    EXPECT_FALSE(chart.eventList[1].IsDuet);
    EXPECT_FLOAT_EQ(chart.eventList[2].StartTime, 2.0f);
    // Three events make two steps, and the first and last starts are 1.0 s apart.
    EXPECT_FLOAT_EQ(chart.TilePerSecond, 2.0f / 1.0f);
}

TEST(ChartBuilder, HeldNotesBecomeStacksByTheGamesTileCount) {
    // DurationNote 0.5 makes a tile unit of 0.33 s: 0.2 s → 1 tile, 1.0 s → 2 (shown as
    // one), 1.32 s → 3, 2.0 s → 5.
    const struct {
        double Length;
        int Tiles;
        bool IsBig;
    } cases[] = {{0.0, 1, false}, {0.2, 1, false}, {1.0, 2, false}, {1.32, 3, true}, {2.0, 5, true}};
    // The count stored in the event and the one TileCount works out from the event and
    // DurationNote must agree. A note of no length still takes one tile.
    for (const auto& c : cases) {
        const SongMusicDataModel chart = BuildChart("Stack", {{0.0, c.Length}}, 0.5f);
        ASSERT_EQ(chart.eventList.size(), 1u);
        const EventNoteData& event = chart.eventList[0];
        EXPECT_EQ(event.NoteCount, c.Tiles) << c.Length;
        EXPECT_EQ(TileCount(event, chart.DurationNote), c.Tiles) << c.Length;
        EXPECT_EQ(event.IsBig, c.IsBig) << c.Length;
    }
}

// Compares the whole text, so a renamed, added or moved field fails here. The times are exact in
// binary, which keeps rounding out of the text, and a lone event has a TilePerSecond of 0.
TEST(ChartBuilder, WritesTheChartFieldsInTheirOrder) {
    const std::string text = Engine::ToJson(BuildChart("Order", {{0.25, 0.5}}, 0.5f));
    EXPECT_EQ(text, R"({"SongName":"Order","DurationNote":0.5,"TilePerSecond":0.0,"Key":"","eventList":[)"
                    R"({"StartTime":0.25,"EndTime":0.5,"IsDuet":false,"IsBig":false,"NoteCount":1}]})");
}

// Events start one second apart from 1.0 and last half a second, so the last one ends at `events`
// + 0.5: 11 events end at 11.5 s, 12 at 12.5 s.
SongMusicDataModel EvenChart(int events) {
    std::vector<TimedNote> notes;
    for (int i = 0; i < events; ++i)
        notes.push_back({1.0 + i, 1.5 + i});
    return BuildChart("Even", notes, 0.5f);
}

TEST(ChartCheck, AcceptsAPlayableChartAndNamesEachProblem) {
    // Eleven events are the fewest that pass; the "ten events" case below is one short.
    EXPECT_TRUE(CheckChart(Engine::ToJson(EvenChart(11)), 20.0).empty());

    SongMusicDataModel unordered = EvenChart(12);
    // The starts now run 4.0 after 5.0 at index 4, and index 5 at 6.0 is in order again, so one
    // pair alone is wrong.
    std::swap(unordered.eventList[3], unordered.eventList[4]);
    SongMusicDataModel early = EvenChart(12);
    early.eventList.front().StartTime = -0.5f;
    // The game could not play it: that alone is said, whatever else is wrong with it.
    SongMusicDataModel unplayable = EvenChart(10);
    unplayable.DurationNote = 0.0f;
    const struct {
        const char* Name;
        std::string Text;
        double AudioSeconds;
        const char* Says;
    } cases[] = {
        {"broken JSON", "{\"eventList\": [", 20.0, "does not parse"},
        {"ten events", Engine::ToJson(EvenChart(10)), 20.0, "has 10 events"},
        {"past the audio", Engine::ToJson(EvenChart(12)), 12.0, "after the audio ends at 12.000 s"},
        {"out of order", Engine::ToJson(unordered), 20.0, "event 4"},
        {"before the audio", Engine::ToJson(early), 20.0, "before the audio"},
        {"no tile length", Engine::ToJson(unplayable), 20.0, "cannot be played: its DurationNote"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = CheckChart(c.Text, c.AudioSeconds);
        // Each chart breaks a single rule or is refused by the loader, so a second message would
        // mean that one check sets off another.
        ASSERT_EQ(problems.size(), 1u) << c.Name;
        EXPECT_NE(problems[0].find(c.Says), std::string::npos) << c.Name << ": " << problems[0];
    }
}

} // namespace
