#include "engine/core/Json.h"

#include <charconv>
#include <cmath>

#include "engine/core/JsonParser.h"

namespace Engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (std::optional<Json> json = JsonParser::Parse(text))
        return json;
    // Texts the direct parser leaves, errors among them, go to the general parser, which
    // reports failures by throwing; they end here so callers get a result.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& failure) {
        if (error)
            *error = failure.what();
        return std::nullopt;
    }
}

std::string DumpJson(const Json& json, bool pretty) {
    return json.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

Json FloatToJson(float value) {
    if (!std::isfinite(value))
        return nullptr;
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    std::from_chars(text, written.ptr, shortest);
    // Reading the shortest float text as a double and narrowing it can, in rare ties,
    // land on the neighbouring float; the exact widened value always reads back.
    if (static_cast<float>(shortest) != value)
        return static_cast<double>(value);
    return shortest;
}

Json DoubleToJson(double value) {
    if (!std::isfinite(value))
        return nullptr;
    return value;
}

} // namespace Engine
