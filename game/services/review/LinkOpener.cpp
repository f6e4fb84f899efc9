/*
 * Checks a link's scheme, then asks the engine's own check, and passes what survives to the
 * replaceable opener or, when that is empty, to the engine's.
 */
#include "game/services/review/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace Quillfen::Purrvale {
namespace {

constexpr std::string_view SECURE_SCHEME = "https://";

LinkOpener::Opener& CurrentOpener() {
    static LinkOpener::Opener opener;
    return opener;
}

} // namespace

bool LinkOpener::IsAllowed(std::string_view url) {
    const bool secure =
        url.size() > SECURE_SCHEME.size() &&
        std::equal(SECURE_SCHEME.begin(), SECURE_SCHEME.end(), url.begin(),
                   [](char s, char c) { return std::tolower(static_cast<unsigned char>(c)) == s; });
    return secure && Engine::UrlOpener::IsOpenable(url);
}

bool LinkOpener::Open(std::string_view url, std::string_view what) {
    if (!IsAllowed(url)) {
        // The link itself is not logged: it may be anything a remote setting held.
        Engine::Log::Error("refused to open the " + std::string(what) +
                           (url.empty() ? " link: none is set" : " link: it is not a plain https URL"));
        return false;
    }
    // A replacement opener sees only links that passed the check above.
    const Opener& opener = CurrentOpener();
    return opener ? opener(url) : Engine::UrlOpener::Open(url);
}

void LinkOpener::SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}

} // namespace Quillfen::Purrvale
