#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace Engine {

// Reads a data file's text into a reflected record, all or nothing: unlike the lenient
// reading of settings and saves, one value that does not fit makes the file unusable, since
// half a rig or effect would only look broken. Returns false with the first problem in
// `error`; `what` names the file kind ("a rig file") in the message.
template <class T>
bool ReadStrictJson(std::string_view text, T& out, std::string_view what, std::string& error) {
    std::optional<Json> json = ParseJson(text, &error);
    if (!json)
        return false;
    std::string mismatch;
    JsonReadOptions options;
    options.OnMismatch = [&mismatch](std::string_view path, std::string_view expected) {
        if (mismatch.empty())
            mismatch = std::string(path) + " should be " + std::string(expected);
    };
    if (!FromJsonValue(*json, out, options)) {
        error = std::string(what) + " is a JSON object";
        return false;
    }
    if (!mismatch.empty()) {
        error = std::move(mismatch);
        return false;
    }
    return true;
}

} // namespace Engine
