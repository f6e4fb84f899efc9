/*
 * Fills the listener's queue with one client that is never accepted, so later connection attempts
 * find no room.
 */
#include "tests/support/base/StalledPort.h"

#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

StalledPort::StalledPort() : m_filler(socket(AF_INET, SOCK_STREAM, 0)) {
    // Linux queues one connection more than the backlog, so 0 leaves room for m_filler alone.
    m_listener.Listen(0);
    connect(m_filler, reinterpret_cast<const sockaddr*>(&m_listener.Address()), sizeof(sockaddr_in));
}

StalledPort::~StalledPort() {
    close(m_filler);
}

} // namespace TestSupport
