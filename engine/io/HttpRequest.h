#pragma once
#include "engine/io/HttpResult.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

// One GET. Callbacks run on the main thread from the frame queue and may be empty.
struct HttpRequest {
    std::string Url;
    // Empty: the body is returned in HttpResult::Body. Otherwise the body is written to a
    // temporary file beside this path and renamed onto it only when the download succeeds.
    std::string DestinationPath;
    double ConnectTimeoutSeconds = 10.0;  // name lookup, TCP connect and TLS handshake
    double TransferTimeoutSeconds = 20.0; // longest silence from the server once connected
    std::size_t MaxBytes = 64u << 20;     // a larger body fails the request
    // A host that keeps the connection alive with a trickle is as stuck as a silent one:
    // once connected, each window of this many seconds must bring at least
    // MinBytesPerSecond × window bytes of the body, or the request times out. 0 turns it off.
    // The default is far below any usable mobile link, so only a stuck host trips it.
    double MinBytesPerSecond = 1024.0;
    double RateWindowSeconds = 30.0;
    // Only while the response announces its length; at most once per frame, never going back.
    std::function<void(std::uint64_t received, std::uint64_t total)> OnProgress;
    std::function<void(const HttpResult&)> OnComplete;
};

} // namespace Engine
