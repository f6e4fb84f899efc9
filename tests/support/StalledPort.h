#pragma once
#include <string>

namespace Quillfen {

// A loopback port that takes no more connections: it listens with a backlog of one and one
// client already fills it, so a connection attempt waits out its connect time-out, like a
// host whose packets are dropped.
class StalledPort {
public:
    StalledPort();
    ~StalledPort();
    StalledPort(const StalledPort&) = delete;
    StalledPort& operator=(const StalledPort&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_listener;
    int m_filler;
    int m_port = 0;
};

} // namespace Quillfen
