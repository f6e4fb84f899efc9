#include "tests/support/base/LoopbackSocket.h"

#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

LoopbackSocket::LoopbackSocket() : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
    m_address.sin_family = AF_INET;
    m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof m_address;
    bind(m_socket, reinterpret_cast<sockaddr*>(&m_address), length);
    // bind does not write to m_address, so its port stays 0 until getsockname fills in the chosen
    // one.
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&m_address), &length);
}

LoopbackSocket::~LoopbackSocket() {
    close(m_socket);
}

void LoopbackSocket::Listen(int backlog) {
    listen(m_socket, backlog);
}

int LoopbackSocket::Port() const {
    return ntohs(m_address.sin_port);
}

std::string LoopbackSocket::Url() const {
    return "http://127.0.0.1:" + std::to_string(Port()) + "/";
}

} // namespace TestSupport
