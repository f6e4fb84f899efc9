#include "engine/core/JsonReader.h"

#include <cmath>

#include "engine/core/Node.h"

namespace Engine {

const Json* FindMember(const Json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    // Records are small and ordered objects are searched in order anyway; comparing
    // views avoids building a key string for every field.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() == key)
            return &it.value();
    return nullptr;
}

void JsonReader::Report(std::string_view expected) {
    ++m_mismatches;
    if (m_options.OnMismatch)
        m_options.OnMismatch(PathText(), expected);
}

std::string JsonReader::PathText() const {
    std::string text;
    for (const PathStep& step : m_path) {
        if (step.IsIndex) {
            text += '[';
            text += std::to_string(step.Index);
            text += ']';
        } else {
            if (!text.empty())
                text += '.';
            text += step.Key;
        }
    }
    return text;
}

bool JsonReader::ReadReal(const Json& json, double& value) {
    if (!json.is_number())
        return false;
    value = json.get<double>();
    return true;
}

bool JsonReader::ReadReal(const Json& json, float& value) {
    // Numbers from halfway past the largest float on round to infinity, which is no
    // reading of them; anything below rounds to a float, as the shortest text of the
    // largest float itself does.
    constexpr double ROUNDS_TO_INFINITY = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    double number = 0;
    if (!ReadReal(json, number) || !(std::abs(number) < ROUNDS_TO_INFINITY))
        return false;
    value = static_cast<float>(number);
    return true;
}

bool JsonReader::ReadNodeRef(const Json& json, NodeRef& value) {
    if (json.is_null()) {
        value = NodeRef();
        return true;
    }
    if (!json.is_string())
        return Mismatch<NodeRef>();
    std::string_view text = json.get_ref<const std::string&>();
    NodeRef resolved;
    if (!text.starts_with('@') || !m_options.ResolveNode || !m_options.ResolveNode(text.substr(1), resolved))
        return Mismatch<NodeRef>();
    value = resolved;
    return true;
}

} // namespace Engine
