#pragma once
#include "engine/io/HttpRequest.h"
#include "engine/io/HttpRequestHandle.h"

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

struct HttpClientSettings {
    // Sent with every request. The owner names itself here; the default names only this client.
    std::string UserAgent = "HttpClient/1.0";
    std::size_t MaxActiveTransfers = 4; // more requests wait their turn in order
};

// GET requests over HTTP(S) without blocking the main thread. One worker thread drives
// every transfer through a curl multi handle, so a cancel or a shutdown wakes it at once
// instead of waiting for a transfer to notice.
//
// Get, Cancel and Shutdown are called on the main thread. Progress and the completion arrive
// on the main thread through the frame queue. Every request accepted by Get completes exactly
// once; a request cancelled before its completion ran completes with Aborted and leaves its
// destination untouched. Once the client is shut down (or destroyed), no callback of any of
// its requests runs again, so owners of callbacks may die with their client.
class HttpClient {
  public:
    explicit HttpClient(HttpClientSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // After Shutdown the request is dropped and the handle cancels nothing.
    HttpRequestHandle Get(HttpRequest request);
    void Cancel(const HttpRequestHandle& handle);
    // Stops every transfer, removes their temporary files and joins the worker. Idempotent.
    void Shutdown();

  private:
    // Starts curl and the worker once; false when they could not start.
    bool StartWorker();
    void Run();

    const HttpClientSettings m_settings;
    // Read and cleared on the main thread only; shared with every transfer's closures.
    std::shared_ptr<bool> m_alive;
    bool m_started = false;
    CURLM* m_multi = nullptr;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<HttpTransfer>> m_incoming; // guarded by m_mutex
    bool m_stopping = false;                               // guarded by m_mutex
    std::thread m_worker;
};

} // namespace Engine
