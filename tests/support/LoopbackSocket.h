#pragma once
#include <netinet/in.h>

#include <string>

namespace Quillfen {

// A TCP socket bound to a free port of the loopback interface, closed when it goes. Closed
// at once, it names a port where nothing listens.
class LoopbackSocket {
  public:
    LoopbackSocket();
    ~LoopbackSocket();
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int Descriptor() const { return m_socket; }
    const sockaddr_in& Address() const { return m_address; }
    std::string Url() const;

  private:
    int m_socket;
    sockaddr_in m_address{};
};

} // namespace Quillfen
