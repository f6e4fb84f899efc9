/*
 * Fills the queue of its own listening socket with one client that is never accepted, so later
 * connection attempts are left waiting.
 */
#include "tests/support/StalledPort.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quillfen {

StalledPort::StalledPort() : m_listener(socket(AF_INET, SOCK_STREAM, 0)), m_filler(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
    // Binding to port 0 lets the system choose; the chosen port must be read back before the
    // filler can connect.
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    // On Linux a backlog of 0 still holds one finished connection, which the filler takes.
    listen(m_listener, 0);
    connect(m_filler, reinterpret_cast<sockaddr*>(&address), length);
    m_port = ntohs(address.sin_port);
}

StalledPort::~StalledPort() {
    close(m_filler);
    close(m_listener);
}

} // namespace Quillfen
