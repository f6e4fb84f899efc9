#pragma once
#include <netinet/in.h>

#include <string>

namespace TestSupport {

// A TCP socket bound to a free port of the loopback interface, closed when it goes. Bound
// only, it refuses every connection, and the port stays its own while it lives; closed at
// once, it names a port where nothing listens.
class LoopbackSocket {
  public:
    LoopbackSocket();
    ~LoopbackSocket();
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    // Lets up to `backlog` connections in and never answers them: a peer that hangs after
    // the connection is made (in a TLS handshake, for one).
    void Listen(int backlog);

    int Descriptor() const { return m_socket; }
    const sockaddr_in& Address() const { return m_address; }
    int Port() const;
    std::string Url() const;

  private:
    int m_socket;
    sockaddr_in m_address{};
};

} // namespace TestSupport
