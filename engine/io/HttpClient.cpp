/*
 * Runs HTTP requests on one worker thread and hands their results back to the main thread. Get
 * queues a transfer under the mutex and wakes the worker, which moves it to its own waiting list
 * and then, when a slot is free, to the active list. The lists and the transfers' curl handles
 * belong to the worker alone; only the incoming queue and the stop flag are shared under the
 * mutex. Shutdown must join the worker before it frees the multi handle.
 */
#include "engine/io/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/io/HttpTransfer.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <iterator>
#include <mutex>

namespace Engine {
namespace {
// With nothing to watch the worker still wakes now and then; a request or a cancel wakes it at once.
constexpr int IDLE_POLL_MS = 1000;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            Log::Error("HTTP: curl_global_init failed");
    });
}

// With a limit of 0 the worker would never start anything, and requests would wait forever.
HttpClientSettings WithAtLeastOneSlot(HttpClientSettings settings) {
    settings.MaxActiveTransfers = std::max<std::size_t>(1, settings.MaxActiveTransfers);
    return settings;
}

// Rounds up, so a deadline 250.4 ms away waits 251 ms rather than waking just before it. A
// deadline already past gives 0, a poll that does not wait.
int PollTimeoutMs(const std::vector<std::shared_ptr<HttpTransfer>>& active,
                  HttpTransfer::Clock::time_point now) {
    auto timeout = std::chrono::milliseconds(IDLE_POLL_MS);
    for (const auto& transfer : active)
        if (const auto deadline = transfer->NextCheck())
            timeout = std::min(timeout, std::chrono::ceil<std::chrono::milliseconds>(*deadline - now));
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, timeout.count()));
}
} // namespace

HttpClient::HttpClient(HttpClientSettings settings)
    : m_settings(WithAtLeastOneSlot(std::move(settings))), m_alive(std::make_shared<bool>(true)) {}

bool HttpClient::StartWorker() {
    // Started by the first request rather than at construction: initialising curl brings up
    // the TLS libraries, whose tables and pages a run that downloads nothing never needs.
    if (m_started)
        return m_multi != nullptr;
    m_started = true;
    InitCurlOnce();
    m_multi = curl_multi_init();
    if (!m_multi) {
        Log::Error("HTTP: cannot create a curl multi handle; every request will fail");
        return false;
    }
    m_worker = std::thread([this] { Run(); });
    return true;
}

HttpClient::~HttpClient() {
    Shutdown();
}

HttpRequestHandle HttpClient::Get(HttpRequest request) {
    if (!*m_alive)
        return {};
    auto transfer = std::make_shared<HttpTransfer>(std::move(request), m_alive);
    HttpRequestHandle handle(transfer);
    if (!StartWorker()) {
        transfer->Fail("the HTTP client could not start");
        return handle;
    }
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(transfer));
    }
    // The wakeup is remembered when the worker is not polling at this moment, so its next poll
    // returns at once and the request is not left for the idle wait.
    curl_multi_wakeup(m_multi);
    return handle;
}

void HttpClient::Cancel(const HttpRequestHandle& handle) {
    const auto transfer = handle.m_transfer.lock();
    if (!transfer || transfer->Delivered() || !*m_alive)
        return;
    transfer->RequestCancel();
    if (m_multi)
        curl_multi_wakeup(m_multi);
}

// Clearing the alive flag first silences completions and progress reports that already sit in the
// frame queue, since both check it before calling back.
void HttpClient::Shutdown() {
    if (!*m_alive)
        return;
    *m_alive = false;
    if (!m_multi)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi);
    m_worker.join();
    curl_multi_cleanup(m_multi);
    m_multi = nullptr;
    // Requests that never reached the worker; dropping them is all they need.
    m_incoming.clear();
}

void HttpClient::Run() {
    std::deque<std::shared_ptr<HttpTransfer>> waiting;
    std::vector<std::shared_ptr<HttpTransfer>> active;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            waiting.insert(waiting.end(), std::make_move_iterator(m_incoming.begin()),
                           std::make_move_iterator(m_incoming.end()));
            m_incoming.clear();
        }
        std::erase_if(waiting, [](const auto& transfer) {
            if (!transfer->CancelRequested())
                return false;
            transfer->Interrupt(HttpOutcome::Aborted);
            return true;
        });

        const auto now = HttpTransfer::Clock::now();
        // The handle leaves the multi handle before Interrupt, because ending the transfer frees
        // it.
        std::erase_if(active, [&](const auto& transfer) {
            const auto reason = transfer->Interruption(now);
            if (!reason)
                return false;
            curl_multi_remove_handle(m_multi, transfer->Easy());
            transfer->Interrupt(*reason);
            return true;
        });

        // Starts requests in the order they came. One that fails to start takes no slot: with 4
        // slots and 6 waiting, a failure of the first lets the second to fifth run.
        while (active.size() < m_settings.MaxActiveTransfers && !waiting.empty()) {
            auto transfer = std::move(waiting.front());
            waiting.pop_front();
            if (!transfer->Start(m_settings.UserAgent))
                continue;
            if (curl_multi_add_handle(m_multi, transfer->Easy()) != CURLM_OK) {
                transfer->Fail("cannot start the transfer");
                continue;
            }
            active.push_back(std::move(transfer));
        }

        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            // The message is invalid once its handle leaves the multi handle.
            CURL* const easy = message->easy_handle;
            // Copied out because removing the handle below invalidates the message.
            const CURLcode code = message->data.result;
            const auto it = std::find_if(active.begin(), active.end(),
                                         [easy](const auto& transfer) { return transfer->Easy() == easy; });
            curl_multi_remove_handle(m_multi, easy);
            if (it == active.end())
                continue;
            (*it)->Complete(code);
            active.erase(it);
        }
        // A finished transfer freed a slot: start the next one now rather than after the wait.
        if (!waiting.empty() && active.size() < m_settings.MaxActiveTransfers)
            continue;
        // Sleeps until a socket is ready, a wakeup arrives or the nearest deadline of an active
        // transfer comes.
        curl_multi_poll(m_multi, nullptr, 0, PollTimeoutMs(active, HttpTransfer::Clock::now()), nullptr);
    }
    // At shutdown transfers are discarded rather than ended, so no completion is posted. Those
    // still waiting hold no handle or file yet and simply go away with the list.
    for (const auto& transfer : active) {
        curl_multi_remove_handle(m_multi, transfer->Easy());
        transfer->Discard();
    }
}

} // namespace Engine
