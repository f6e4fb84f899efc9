#pragma once
#include <string>

namespace Engine {

// How a request ended. Download code picks its fallback from this: a connection that
// could not be made (or was lost) is worth trying on another host, an HTTP error or a
// stalled transfer is not.
enum class HttpOutcome {
    Success,          // a 2xx response, body complete (and, for a file, moved into place)
    HttpError,        // the server answered with a non-2xx status (kept in Status)
    ConnectionFailed, // refused, name not resolved, connect or TLS handshake timed out, connection lost
    TransferTimeout,  // connected, but no data arrived for the request's transfer time-out
    Aborted,          // cancelled by the caller
    Failed,           // anything else: body could not be stored, size cap exceeded, unusable URL or redirect
};

struct HttpResult {
    HttpOutcome Outcome = HttpOutcome::Failed;
    long Status = 0;   // final HTTP status; 0 when no response arrived
    std::string Body;  // the body of a successful request kept in memory
    std::string Error; // what went wrong, for logs; empty on success
};

} // namespace Engine
