#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Quillfen::Purrvale {

// One parameter of an analytics event: a name with a text, a 64-bit integer or a double.
// The kind is part of what the dashboards see, so callers pick it by name rather than by
// overload (an int would fit both numeric kinds).
struct AnalyticsParameter {
    using Value = std::variant<std::string, std::int64_t, double>;

    std::string Name;
    Value Data;

    static AnalyticsParameter Text(std::string_view name, std::string_view value) {
        return {std::string(name), std::string(value)};
    }
    static AnalyticsParameter Integer(std::string_view name, std::int64_t value) {
        return {std::string(name), value};
    }
    static AnalyticsParameter Double(std::string_view name, double value) {
        return {std::string(name), value};
    }
};

// An event's parameters, in the order they are sent.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

} // namespace Quillfen::Purrvale
