/*
 * Reads the three outside links from a shipped JSON file when one of them is first asked for, and
 * serves later calls from that copy.
 */
#include "game/data/GameConfig.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"

namespace Quillfen::Purrvale {
namespace {

struct GameLinks {
    std::string URL_POLICY;
    std::string URL_TERM;
    std::string MORE_GAME;

    template <class V> void Reflect(V& v) {
        v("URL_POLICY", URL_POLICY);
        v("URL_TERM", URL_TERM);
        v("MORE_GAME", MORE_GAME);
    }
};

const GameLinks& Links() {
    // Built once and kept until the program ends, so the references handed out stay valid. A
    // missing file is not logged and leaves the links empty.
    static const GameLinks links = [] {
        GameLinks read;
        auto asset = Engine::Resources::Load<Engine::TextAsset>(GameConfig::LINKS_RESOURCE);
        std::string error;
        if (asset && !Engine::FromJson(asset->Text, read, &error))
            Engine::Log::Error(std::string("the game links cannot be read: ") + error);
        return read;
    }();
    return links;
}

} // namespace

const std::string& GameConfig::URL_POLICY() {
    return Links().URL_POLICY;
}
const std::string& GameConfig::URL_TERM() {
    return Links().URL_TERM;
}
const std::string& GameConfig::MORE_GAME() {
    return Links().MORE_GAME;
}

} // namespace Quillfen::Purrvale
