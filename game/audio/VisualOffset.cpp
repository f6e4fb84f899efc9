/*
 * Keeps one whole number per audio output in the preferences, clamped on reading as well as on
 * writing, so callers get a value in range whatever is stored.
 */
#include "game/audio/VisualOffset.h"

#include <algorithm>

#include "engine/io/PrefsStore.h"
#include "game/records/QFPrefsKeys.h"

namespace Quillfen::Purrvale {

std::string VisualOffset::PrefsKey(std::string_view outputName) {
    return std::string(QFPrefsKeys::VISUAL_OFFSET_MS_) + std::string(outputName);
}

int VisualOffset::Load(std::string_view outputName) {
    return std::clamp(Engine::PrefsStore::Instance().GetInt(PrefsKey(outputName), 0), MIN_MS, MAX_MS);
}

int VisualOffset::Store(std::string_view outputName, int milliseconds) {
    // Asked for 620, it stores and returns 500.
    const int kept = std::clamp(milliseconds, MIN_MS, MAX_MS);
    Engine::PrefsStore::Instance().SetInt(PrefsKey(outputName), kept);
    return kept;
}

} // namespace Quillfen::Purrvale
