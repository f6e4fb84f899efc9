#pragma once
#include <string_view>

namespace Engine {

// Opens web links (store pages, feedback forms) in the desktop's browser. The link is handed
// to xdg-open as a single argument through fork and exec, never through a shell, so no
// character of it can run a command; only http and https links are opened at all.
class UrlOpener {
  public:
    static constexpr const char* OPENER = "xdg-open";

    // An http or https URL with a host, made of printable ASCII only (spaces, control
    // characters and raw non-ASCII bytes must arrive percent-encoded).
    static bool IsOpenable(std::string_view url);

    // Starts the opener for the URL and returns without waiting for the browser. False, with
    // a warning, when the URL is refused or the opener could not be started.
    static bool Open(std::string_view url);
};

} // namespace Engine
