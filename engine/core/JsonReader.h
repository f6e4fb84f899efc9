#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

namespace Engine {

// Objects keep their keys in insertion order, so records write their fields in
// declaration order.
using Json = nlohmann::ordered_json;

struct JsonReadOptions {
    // Resolves the path of an "@relative/path" value for a NodeRef field (the text after
    // the "@"); returns false when nothing is there. Without a resolver no reference
    // resolves.
    std::function<bool(std::string_view path, NodeRef& out)> ResolveNode;
    // Told about each value that was left out because it does not fit its field: where it
    // is ("Cost.Value", "Tags[2]") and the field type it needed.
    std::function<void(std::string_view path, std::string_view expected)> OnMismatch;
};

// The member of a JSON object with this key, or null when the object has none (or the
// value is not an object).
const Json* FindMember(const Json& object, std::string_view key);

// Reads JSON values into fields with a fallback for everything that does not fit:
// - a value of the wrong type leaves its field as it was (text that spells a number or
//   a boolean is still text);
// - a record takes the keys the object defines; absent keys keep the current values;
// - a list or map is replaced by the one in the text, whose elements start from their
//   defaults; an element that does not fit is left out and the others are kept;
// - integers accept any number in range; a fraction is cut toward zero (3.7 reads as 3),
//   a number out of the field's range does not fit;
// - floats and doubles accept any number; one too large for a float does not fit;
// - enums are their numbers, read like integers;
// - null empties an optional or a reference and fits nothing else.
// Every left-out value is counted and reported through JsonReadOptions::OnMismatch.
class JsonReader {
  public:
    // The options are borrowed and must outlive the reader.
    explicit JsonReader(const JsonReadOptions& options) : m_options(options) {}

    // Returns false, leaving the value as it was, when the JSON does not fit its type.
    // Parts of a record, list or map that do not fit are left out; the rest is read.
    template <class T> bool Read(const Json& json, T& value);

    // Reads a record's field; mismatches are reported under the field's name.
    template <class T> bool ReadField(std::string_view name, const Json& json, T& field) {
        PathScope scope(*this, name);
        return Read(json, field);
    }

    int Mismatches() const { return m_mismatches; }

  private:
    struct PathStep {
        std::string_view Key;
        std::size_t Index = 0;
        bool IsIndex = false;
    };

    class PathScope {
      public:
        PathScope(JsonReader& reader, std::string_view key) : m_reader(reader) {
            reader.m_path.push_back({key});
        }
        PathScope(JsonReader& reader, std::size_t index) : m_reader(reader) {
            reader.m_path.push_back({{}, index, true});
        }
        ~PathScope() { m_reader.m_path.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

      private:
        JsonReader& m_reader;
    };

    template <class T> bool Mismatch() {
        Report(FieldTypeName<T>());
        return false;
    }
    void Report(std::string_view expected);
    std::string PathText() const;

    template <IntegerField T> static bool ReadInteger(const Json& json, T& value);
    static bool ReadReal(const Json& json, float& value);
    static bool ReadReal(const Json& json, double& value);
    bool ReadNodeRef(const Json& json, NodeRef& value);

    const JsonReadOptions& m_options;
    std::vector<PathStep> m_path;
    int m_mismatches = 0;
};

template <class T> bool JsonReader::Read(const Json& json, T& value) {
    if constexpr (std::same_as<T, bool>) {
        if (!json.is_boolean())
            return Mismatch<T>();
        value = json.get<bool>();
    } else if constexpr (IntegerField<T>) {
        if (!ReadInteger(json, value))
            return Mismatch<T>();
    } else if constexpr (EnumField<T>) {
        std::underlying_type_t<T> number{};
        if (!ReadInteger(json, number))
            return Mismatch<T>();
        value = static_cast<T>(number);
    } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
        if (!ReadReal(json, value))
            return Mismatch<T>();
    } else if constexpr (std::same_as<T, std::string>) {
        if (!json.is_string())
            return Mismatch<T>();
        value = json.get_ref<const std::string&>();
    } else if constexpr (NodeRefField<T>) {
        return ReadNodeRef(json, value);
    } else if constexpr (OptionalField<T>) {
        if (json.is_null()) {
            value.reset();
            return true;
        }
        auto inner = value.value_or(typename T::value_type{});
        if (!Read(json, inner))
            return false;
        value = std::move(inner);
    } else if constexpr (VectorField<T>) {
        if (!json.is_array())
            return Mismatch<T>();
        T items;
        items.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            PathScope scope(*this, i);
            typename T::value_type item{};
            if (Read(json[i], item))
                items.push_back(std::move(item));
        }
        value = std::move(items);
    } else if constexpr (StringMapField<T>) {
        if (!json.is_object())
            return Mismatch<T>();
        T entries;
        for (const auto& member : json.items()) {
            PathScope scope(*this, std::string_view(member.key()));
            typename T::mapped_type element{};
            if (Read(member.value(), element))
                entries.insert_or_assign(member.key(), std::move(element));
        }
        value = std::move(entries);
    } else if constexpr (Reflectable<T>) {
        if (!json.is_object())
            return Mismatch<T>();
        ForEachField(value, [this, &json](std::string_view name, auto& field) {
            if (const Json* member = FindMember(json, name))
                ReadField(name, *member, field);
        });
    } else {
        static_assert(UNSUPPORTED_FIELD<T>,
                      "unsupported field type: give it a Reflect member or a free Reflect(T&, V&)");
    }
    return true;
}

template <IntegerField T> bool JsonReader::ReadInteger(const Json& json, T& value) {
    if (json.is_number_unsigned()) {
        auto number = json.get<std::uint64_t>();
        if (!std::in_range<T>(number))
            return false;
        value = static_cast<T>(number);
        return true;
    }
    if (json.is_number_integer()) {
        auto number = json.get<std::int64_t>();
        if (!std::in_range<T>(number))
            return false;
        value = static_cast<T>(number);
        return true;
    }
    if (json.is_number_float()) {
        double whole = std::trunc(json.get<double>());
        // Both bounds are zero or powers of two, so exact in a double; NaN fails both tests.
        const double lowest = static_cast<double>(std::numeric_limits<T>::min());
        const double pastHighest = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (!(whole >= lowest && whole < pastHighest))
            return false;
        value = static_cast<T>(whole);
        return true;
    }
    return false;
}

} // namespace Engine
