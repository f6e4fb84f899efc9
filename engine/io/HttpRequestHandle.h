#pragma once
#include <memory>

namespace Engine {

class HttpTransfer;

// Names a request given to HttpClient::Get, for HttpClient::Cancel. It does not keep the
// request alive; a handle of a finished request, or a default one, cancels nothing.
class HttpRequestHandle {
  public:
    HttpRequestHandle() = default;

  private:
    friend class HttpClient;
    explicit HttpRequestHandle(std::weak_ptr<HttpTransfer> transfer) : m_transfer(std::move(transfer)) {}
    std::weak_ptr<HttpTransfer> m_transfer;
};

} // namespace Engine
