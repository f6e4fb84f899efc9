/*
 * Hands out mixer voice slots and turns each call on a voice into a command stamped with slot,
 * generation and serial. The generation ties a handle to one use of a slot: Find rejects stale
 * handles, and Ended compares it with the generation the mixer reports as finished. Serials order
 * the commands, so what a stopped voice was playing waits in m_retired until the mixer's applied
 * serial reaches its stop. Collect must run regularly to let go of both ended and retired sounds.
 */
#include "engine/audio/VoicePool.h"

#include <string>
#include <thread>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace Engine {

VoicePool::VoicePool(Mixer& mixer) : m_mixer(mixer) {
    // Enough for every slot to be stopped twice between collections without growing.
    m_retired.reserve(AudioFormat::MAX_VOICES * 2);
}

const VoicePool::Slot* VoicePool::Find(VoiceHandle voice) const {
    // A default handle has generation 0, which also marks a free slot, so it has to be refused
    // before the comparison below or it would match one.
    if (!voice || voice.Index >= m_slots.size())
        return nullptr;
    const Slot& slot = m_slots[voice.Index];
    return slot.Generation == voice.Generation ? &slot : nullptr;
}

bool VoicePool::Ended(std::size_t index) const {
    // A generation left here by an earlier use of the slot does not match the current one, so a
    // newly started voice does not count as ended.
    return m_mixer.Status(static_cast<int>(index)).Finished.load(std::memory_order_acquire) ==
           m_slots[index].Generation;
}

VoiceHandle VoicePool::Start(const VoiceSource& source, const VoiceSettings& settings,
                             std::shared_ptr<const void> keepAlive) {
    for (std::size_t tried = 0; tried < m_slots.size(); ++tried) {
        // The search begins after the slot handed out last. When that was the final slot, m_cursor
        // equals the slot count and the modulo brings it back to 0.
        const std::size_t index = (m_cursor + tried) % m_slots.size();
        Slot& slot = m_slots[index];
        // An ended voice's slot can be taken even before Collect has freed it; assigning KeepAlive
        // below then releases what it held.
        if (slot.Generation != 0 && !Ended(index))
            continue;
        m_cursor = index + 1;
        // When the counter wraps it skips 0, since a slot with generation 0 would look free while
        // it plays.
        if (++m_lastGeneration == 0)
            ++m_lastGeneration;
        slot.Generation = m_lastGeneration;
        slot.KeepAlive = std::move(keepAlive);
        const VoiceHandle voice{static_cast<std::uint16_t>(index), slot.Generation};
        MixerCommand command;
        command.Kind = MixerCommand::Type::Start;
        command.Source = source;
        command.Settings = settings;
        Send(voice, command);
        return voice;
    }
    if (!m_reportedFull) {
        m_reportedFull = true;
        Log::Warn("audio: all " + std::to_string(AudioFormat::MAX_VOICES) +
                  " voices are busy; sounds are dropped");
    }
    return {};
}

void VoicePool::Stop(VoiceHandle& voice) {
    if (Find(voice)) {
        Slot& slot = m_slots[voice.Index];
        if (!Ended(voice.Index)) {
            MixerCommand command;
            // Send runs first because it needs the slot still filled, and it leaves the stop's own
            // serial in m_lastSerial. If the stop is command 41, the resource is kept until the
            // applied serial is 41 or more.
            command.Kind = MixerCommand::Type::Stop;
            Send(voice, command);
            if (slot.KeepAlive)
                m_retired.push_back({m_lastSerial, std::move(slot.KeepAlive)});
        }
        slot = Slot{};
    }
    voice = {};
}

void VoicePool::SetPaused(VoiceHandle voice, bool paused) {
    MixerCommand command;
    command.Kind = MixerCommand::Type::SetPaused;
    command.Settings.Paused = paused;
    Send(voice, command);
}

void VoicePool::SetVolume(VoiceHandle voice, float volume) {
    MixerCommand command;
    command.Kind = MixerCommand::Type::SetVolume;
    command.Settings.Volume = volume;
    Send(voice, command);
}

void VoicePool::SetRate(VoiceHandle voice, float rate) {
    MixerCommand command;
    command.Kind = MixerCommand::Type::SetRate;
    command.Settings.Rate = rate;
    Send(voice, command);
}

void VoicePool::SeekStream(VoiceHandle voice, std::uint64_t streamIndex, std::uint64_t frame,
                           std::uint32_t segment) {
    MixerCommand command;
    command.Kind = MixerCommand::Type::SeekStream;
    command.StreamIndex = streamIndex;
    command.Frame = frame;
    command.Segment = segment;
    Send(voice, command);
}

bool VoicePool::IsLive(VoiceHandle voice) const {
    return Find(voice) && !Ended(voice.Index);
}

double VoicePool::Position(VoiceHandle voice) const {
    return Find(voice) ? m_mixer.Status(voice.Index).Position.load(std::memory_order_relaxed) : 0.0;
}

bool VoicePool::IsApplied(std::uint64_t serial) const {
    return m_mixer.AppliedSerial() >= serial;
}

int VoicePool::LiveCount() const {
    int live = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].Generation != 0 && !Ended(i))
            ++live;
    return live;
}

void VoicePool::Collect() {
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].Generation != 0 && Ended(i))
            m_slots[i] = Slot{};
    // Read once, so that every retired entry is judged against the same serial.
    const std::uint64_t applied = m_mixer.AppliedSerial();
    std::erase_if(m_retired, [applied](const Retired& retired) { return retired.Serial <= applied; });
}

void VoicePool::Reset() {
    m_slots.fill(Slot{});
    m_retired.clear();
    m_reportedFull = false;
    // Passes on the last serial sent, as this pool goes on counting from there.
    m_mixer.Reset(m_lastSerial);
}

void VoicePool::Send(VoiceHandle voice, MixerCommand command) {
    if (!Find(voice))
        return;
    command.Voice = voice.Index;
    command.Generation = voice.Generation;
    // Taken once per command, before the retries, so waiting for room does not use up serials.
    command.Serial = ++m_lastSerial;
    while (!m_mixer.TrySubmit(command)) {
        if (m_onQueueFull)
            m_onQueueFull();
        else
            std::this_thread::yield();
    }
}

} // namespace Engine
