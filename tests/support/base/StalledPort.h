#pragma once
#include <string>

#include "tests/support/base/LoopbackSocket.h"

namespace TestSupport {

// A loopback port that takes no more connections: it listens with a backlog of one and one
// client already fills it, so a connection attempt waits out its connect time-out, like a
// host whose packets are dropped.
class StalledPort {
  public:
    StalledPort();
    ~StalledPort();
    StalledPort(const StalledPort&) = delete;
    StalledPort& operator=(const StalledPort&) = delete;

    std::string Url() const { return m_listener.Url(); }

  private:
    LoopbackSocket m_listener;
    int m_filler;
};

} // namespace TestSupport
