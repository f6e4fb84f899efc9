#pragma once
#include <functional>
#include <string_view>

namespace Quillfen::Purrvale {

// Opens the game's outside links (store page, terms, privacy, more games, the new version).
// The links come from settings that can be changed remotely, so only a secure web link is
// opened; anything else is refused and logged, and the player sees nothing happen.
class LinkOpener {
  public:
    using Opener = std::function<bool(std::string_view url)>;

    // An https link the platform's opener accepts.
    static bool IsAllowed(std::string_view url);
    // Opens the link through the platform's URL opener; false, with an error naming `what`,
    // when the link is refused or could not be opened.
    static bool Open(std::string_view url, std::string_view what);
    // Replaces the platform's opener (for tests and headless checks); an empty one puts the
    // platform's back.
    static void SetOpener(Opener opener);
};

} // namespace Quillfen::Purrvale
