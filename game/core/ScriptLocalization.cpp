#include "game/core/ScriptLocalization.h"

#include "engine/platform/Localization.h"

namespace Quillfen {

std::string ScriptLocalization::LOADING() {
    return Get("LOADING");
}
std::string ScriptLocalization::FAILED() {
    return Get("FAILED");
}
std::string ScriptLocalization::SUCCESS() {
    return Get("SUCCESS");
}
std::string ScriptLocalization::NO_INTERNET_CONNECTION() {
    return Get("NO_INTERNET_CONNECTION");
}
std::string ScriptLocalization::NO_ADS_AVAILABLE() {
    return Get("NO_ADS_AVAILABLE");
}
std::string ScriptLocalization::WRITE_YOUR_FEEDBACK() {
    return Get("WRITE_YOUR_FEEDBACK");
}
std::string ScriptLocalization::THANKS_FOR_REVIEW() {
    return Get("THANKS_FOR_REVIEW");
}
std::string ScriptLocalization::ON() {
    return Get("ON");
}
std::string ScriptLocalization::OFF() {
    return Get("OFF");
}
std::string ScriptLocalization::LOGIN_FAILED() {
    return Get("LOGIN_FAILED");
}
std::string ScriptLocalization::NOTICE_LOGIN_FAILED() {
    return Get("NOTICE_LOGIN_FAILED");
}
std::string ScriptLocalization::SONG_UNLOCKED() {
    return Get("SONG_UNLOCKED");
}
std::string ScriptLocalization::STAR() {
    return Get("STAR");
}
std::string ScriptLocalization::COIN() {
    return Get("COIN");
}
std::string ScriptLocalization::NOT_ENOUGH_COIN() {
    return Get("NOT_ENOUGH_COIN");
}
std::string ScriptLocalization::SONG_DOWNLOAD_FAILED() {
    return Get("SONG_DOWNLOAD_FAILED");
}
std::string ScriptLocalization::SONG_DOWNLOAD_CANCELLED() {
    return Get("SONG_DOWNLOAD_CANCELLED");
}
std::string ScriptLocalization::SONG_CANNOT_PLAY() {
    return Get("SONG_CANNOT_PLAY");
}
std::string ScriptLocalization::RETRY() {
    return Get("RETRY");
}
std::string ScriptLocalization::BACK() {
    return Get("BACK");
}
std::string ScriptLocalization::CANCEL() {
    return Get("CANCEL");
}
std::string ScriptLocalization::WAITING_FOR_CONTENT_HOST() {
    return Get("WAITING_FOR_CONTENT_HOST");
}
std::string ScriptLocalization::WAITING_FOR_CONSENT() {
    return Get("WAITING_FOR_CONSENT");
}
std::string ScriptLocalization::VIDEO_ON_ITS_WAY() {
    return Get("VIDEO_ON_ITS_WAY");
}

std::string ScriptLocalization::Get(std::string_view term, std::string_view overrideLanguage) {
    return Engine::Localization::GetTranslation(term, overrideLanguage);
}

} // namespace Quillfen
