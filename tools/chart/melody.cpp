// purrvale_melody: writes a copy of a Standard MIDI File that keeps only one channel's
// voice messages (and every meta and system event, so tempo and length stay), for rendering
// a song's charted line alone: the auto-charter's benchmark listens to that.
//   purrvale_melody IN.mid OUT.mid CHANNEL(1..16)
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A cursor over the bytes from Position up to, but not including, End. Reading past End gives 0
// and clears Ok for good, so a caller can read a whole event and test Ok once afterwards. Data is
// only referenced and must outlive the reader.
struct Reader {
    const Bytes& Data;
    std::size_t Position = 0;
    std::size_t End = 0;
    bool Ok = true;
    std::uint8_t Byte() {
        if (Position >= End) {
            Ok = false;
            return 0;
        }
        return Data[Position++];
    }
    // Each byte gives 7 bits, high group first, and a set top bit means another byte follows: 0x81
    // 0x48 gives (1 << 7) | 0x48 = 200. Four bytes at most are read, so the result stays within 28
    // bits.
    std::uint32_t Quantity() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return value;
    }
};

// The inverse of Reader::Quantity. The lowest group is stored first and higher ones go in front
// with the top bit set, so 200 becomes 0x81 0x48. Zero still yields one byte.
void PutQuantity(Bytes& out, std::uint32_t value) {
    Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7)
        groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    out.insert(out.end(), groups.begin(), groups.end());
}

// Does no bounds check: the four bytes from `at` must exist, which main's size tests ensure before
// each call.
std::uint32_t BigEndian(const Bytes& data, std::size_t at) {
    return (data[at] << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
}

// One track's events without the other channels' voice messages; their time goes to the next
// event kept.
bool FilterTrack(const Bytes& data, std::size_t start, std::size_t end, int channel, Bytes& out) {
    Reader reader{data, start, end};
    // Ticks since the last event kept. Delta times are relative, so if an event at delta 96 is
    // dropped and the next has delta 24, that one is written with 120.
    std::uint32_t pending = 0;
    std::uint8_t running = 0;
    while (reader.Position < end && reader.Ok) {
        pending += reader.Quantity();
        std::uint8_t status = reader.Byte();
        Bytes event;
        bool keep = true;
        if (status == 0xFF) {
            const std::uint8_t type = reader.Byte();
            const std::uint32_t length = reader.Quantity();
            event = {0xFF, type};
            PutQuantity(event, length);
            for (std::uint32_t i = 0; i < length; ++i)
                event.push_back(reader.Byte());
            running = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            const std::uint32_t length = reader.Quantity();
            event = {status};
            PutQuantity(event, length);
            for (std::uint32_t i = 0; i < length; ++i)
                event.push_back(reader.Byte());
            running = 0;
        } else {
            std::uint8_t first;
            // Running status: a byte below 0x80 is already the first data byte, and the status is
            // that of the previous voice message, even if that message was dropped.
            if (status < 0x80) {
                first = status;
                status = running;
            } else {
                running = status;
                first = reader.Byte();
            }
            const int kind = status & 0xF0;
            // The status is always written out in full, so a kept event never depends on a
            // neighbour that was dropped.
            event = {status, first};
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
            // voice messages two.
            if (kind != 0xC0 && kind != 0xD0)
                event.push_back(reader.Byte());
            // The low four bits hold the channel as 0..15 while the argument counts from 1, so
            // status 0x93 matches channel 4.
            keep = (status & 0x0F) + 1 == channel;
        }
        if (!keep)
            continue;
        PutQuantity(out, pending);
        pending = 0;
        out.insert(out.end(), event.begin(), event.end());
    }
    return reader.Ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: purrvale_melody IN.mid OUT.mid CHANNEL\n";
        return 2;
    }
    // Text that is not a number gives 0, which the range check below rejects; an input that cannot
    // be opened leaves data empty and fails the size check there.
    const int channel = std::atoi(argv[3]);
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes data((std::istreambuf_iterator<char>(in)), {});
    if (data.size() < 14 || std::string(data.begin(), data.begin() + 4) != "MThd" || channel < 1 ||
        channel > 16) {
        std::cerr << "purrvale_melody: " << argv[1] << " is not a MIDI file, or the channel is not 1..16\n";
        return 1;
    }
    // Tag and length field take 8 bytes, so the usual header length of 6 puts the first track at
    // 14. The header is copied unchanged, track count included.
    const std::size_t headerEnd = 8 + BigEndian(data, 4);
    Bytes out(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(headerEnd));
    for (std::size_t at = headerEnd; at + 8 <= data.size();) {
        const std::size_t length = BigEndian(data, at + 4);
        const std::size_t body = at + 8;
        if (body + length > data.size()) {
            std::cerr << "purrvale_melody: " << argv[1] << " is cut short\n";
            return 1;
        }
        // A track is written even if none of its voice messages remain, which keeps the copied
        // track count valid. Chunks with other tags are left out.
        if (std::string(data.begin() + at, data.begin() + at + 4) == "MTrk") {
            Bytes track;
            if (!FilterTrack(data, body, body + length, channel, track)) {
                std::cerr << "purrvale_melody: " << argv[1] << " has a broken track\n";
                return 1;
            }
            out.insert(out.end(), {'M', 'T', 'r', 'k'});
            // The length is that of the filtered track, known only once it is complete, and goes
            // out high byte first.
            for (int shift = 24; shift >= 0; shift -= 8)
                out.push_back(static_cast<std::uint8_t>(track.size() >> shift));
            out.insert(out.end(), track.begin(), track.end());
        }
        at = body + length;
    }
    // The output is opened only after every track has been filtered, so an earlier error return
    // leaves an existing file untouched.
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return 0;
}
