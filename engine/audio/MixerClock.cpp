/*
 * Maps output frames to song positions for other threads while the mixing thread keeps recording.
 * Writes go between BeginWrite and EndWrite, and Read copies a voice's blocks with the shared
 * stamp, trying again if the sequence moved, so the writer never waits for a reader. Map finds the
 * block that holds an output frame and interpolates in it; Heard first estimates from the stamp
 * which output frame is playing now.
 */
#include "engine/audio/MixerClock.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void MixerClock::WriteStamp(double time, std::uint64_t outputEnd, std::uint64_t queued) {
    m_time.store(time, std::memory_order_relaxed);
    m_outputEnd.store(outputEnd, std::memory_order_relaxed);
    // Limited so that OutputEnd minus Queued cannot fall below zero: 1500 queued of 1000 handed
    // out counts as 1000.
    m_queued.store(std::min(queued, outputEnd), std::memory_order_relaxed);
    m_valid.store(true, std::memory_order_relaxed);
}

void MixerClock::WriteBlock(std::size_t voice, const ClockBlock& block) {
    VoiceBlocks& blocks = m_voices[voice];
    const std::uint64_t written = blocks.Written.load(std::memory_order_relaxed);
    // Written counts on without wrapping, and its remainder picks the slot, so a full ring
    // overwrites its oldest block.
    AtomicBlock& slot = blocks.Ring[written % BLOCKS];
    slot.OutputStart.store(block.OutputStart, std::memory_order_relaxed);
    slot.Frames.store(block.Frames, std::memory_order_relaxed);
    slot.Segment.store(block.Segment, std::memory_order_relaxed);
    slot.SongStart.store(block.SongStart, std::memory_order_relaxed);
    slot.Step.store(block.Step, std::memory_order_relaxed);
    blocks.Written.store(written + 1, std::memory_order_relaxed);
}

void MixerClock::ClearVoice(std::size_t voice) {
    // Resetting the count is enough, since Read copies only the blocks it covers. The caller has
    // to be inside a clock write.
    m_voices[voice].Written.store(0, std::memory_order_relaxed);
}

void MixerClock::Clear() {
    BeginWrite();
    for (std::size_t i = 0; i < m_voices.size(); ++i)
        ClearVoice(i);
    m_valid.store(false, std::memory_order_relaxed);
    m_outputEnd.store(0, std::memory_order_relaxed);
    m_queued.store(0, std::memory_order_relaxed);
    m_time.store(0, std::memory_order_relaxed);
    EndWrite();
}

bool MixerClock::Read(std::size_t voice, Copy& copy) const {
    if (voice >= m_voices.size())
        return false;
    const VoiceBlocks& blocks = m_voices[voice];
    for (;;) {
        const std::uint64_t before = m_sequence.load(std::memory_order_acquire);
        // An odd sequence marks a write in progress.
        if (before & 1)
            continue;
        copy.StampCopy.Time = m_time.load(std::memory_order_relaxed);
        copy.StampCopy.OutputEnd = m_outputEnd.load(std::memory_order_relaxed);
        copy.StampCopy.Queued = m_queued.load(std::memory_order_relaxed);
        copy.StampCopy.Valid = m_valid.load(std::memory_order_relaxed);
        const std::uint64_t written = blocks.Written.load(std::memory_order_relaxed);
        copy.Count = static_cast<std::size_t>(std::min<std::uint64_t>(written, BLOCKS));
        for (std::size_t i = 0; i < copy.Count; ++i) {
            // Copies oldest first, the order Map relies on. If BLOCKS were 4, a count of 6 would
            // read slots 2, 3, 0 and 1.
            const AtomicBlock& slot = blocks.Ring[(written - copy.Count + i) % BLOCKS];
            ClockBlock& block = copy.Blocks[i];
            block.OutputStart = slot.OutputStart.load(std::memory_order_relaxed);
            block.Frames = slot.Frames.load(std::memory_order_relaxed);
            block.Segment = slot.Segment.load(std::memory_order_relaxed);
            block.SongStart = slot.SongStart.load(std::memory_order_relaxed);
            block.Step = slot.Step.load(std::memory_order_relaxed);
        }
        // Keeps the relaxed loads above from moving past the second look at the sequence; an
        // unchanged value then means the copy mixes no two writes.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_sequence.load(std::memory_order_relaxed) == before)
            return copy.StampCopy.Valid && copy.Count > 0;
    }
}

HeardFrame MixerClock::Map(const Copy& copy, double outputFrame, double outputRate) {
    HeardFrame heard;
    heard.Valid = true;
    // Needs at least one block, which a true result from Read guarantees.
    const ClockBlock& oldest = copy.Blocks[0];
    const ClockBlock& newest = copy.Blocks[copy.Count - 1];
    if (outputFrame < static_cast<double>(oldest.OutputStart)) {
        // Older than anything kept: the device is far behind; hold at the oldest record.
        heard.Segment = oldest.Segment;
        heard.SongFrame = oldest.SongStart;
        return heard;
    }
    const double newestEnd = static_cast<double>(newest.OutputStart + newest.Frames);
    if (outputFrame >= newestEnd) {
        // Past the voice's last block: it has not been mixed since (stopped, or the device
        // ran ahead of what it was given), so it holds where that block ended.
        heard.Segment = newest.Segment;
        heard.SongFrame = newest.SongStart + newest.Step * newest.Frames;
        return heard;
    }
    // Newest first, so the first block starting at or before the frame is the latest one. With
    // OutputStart 1000, SongStart 400 and Step 0.5, output frame 1100 gives song frame 450.
    for (std::size_t i = copy.Count; i-- > 0;) {
        const ClockBlock& block = copy.Blocks[i];
        if (outputFrame < static_cast<double>(block.OutputStart))
            continue;
        heard.Segment = block.Segment;
        heard.SongFrame =
            block.SongStart + (outputFrame - static_cast<double>(block.OutputStart)) * block.Step;
        heard.FramesPerSecond = block.Step * outputRate;
        return heard;
    }
    return heard;
}

HeardFrame MixerClock::SongFrameAt(std::size_t voice, double outputFrame, double outputRate) const {
    Copy copy;
    if (!Read(voice, copy))
        return {};
    return Map(copy, outputFrame, outputRate);
}

HeardFrame MixerClock::Heard(std::size_t voice, double now, double outputRate, std::uint32_t segment) const {
    Copy copy;
    if (!Read(voice, copy))
        return {};
    const Stamp& stamp = copy.StampCopy;
    const auto end = static_cast<double>(stamp.OutputEnd);
    const double first = end - static_cast<double>(stamp.Queued);
    // Never past what the device was given: a device that stalls makes this run ahead by
    // at most the audio it had queued.
    const double playing = first + std::max(0.0, now - stamp.Time) * outputRate;
    HeardFrame heard = Map(copy, std::min(playing, end), outputRate);
    // The position is held at the end, so its speed is zero too.
    if (playing >= end)
        heard.FramesPerSecond = 0;
    heard.OutputFrame = std::min(playing, end);
    heard.SegmentOutputStart = end;
    // Walks back over the unbroken run of this segment at the end of the copy. Blocks of segments
    // 1, 2, 2 starting at 0, 100 and 200 give 100 for segment 2; a segment not mixed yet keeps
    // `end`, where the next block will start.
    for (std::size_t i = copy.Count; i-- > 0 && copy.Blocks[i].Segment == segment;)
        heard.SegmentOutputStart = static_cast<double>(copy.Blocks[i].OutputStart);
    return heard;
}

MixerClock::Stamp MixerClock::LastStamp() const {
    Copy copy;
    // The result is ignored because Read fills the stamp even when voice 0 has no blocks.
    Read(0, copy);
    return copy.StampCopy;
}

} // namespace Engine
