#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Reflect.h"

// JSON for reflected records: keys are the field names, written in declaration order.
// Reading never throws and never loses what it cannot read: see JsonReader for the
// fallback of each kind of value.
namespace Engine {

// Parses a whole text. On failure returns nothing and, when asked, says why and where.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Compact, or indented by two spaces. Text that is not valid UTF-8 is written with
// replacement characters rather than failing.
std::string DumpJson(const Json& json, bool pretty = false);

// The shortest number that reads back as the same float, so 0.1f is written as 0.1.
// Infinities and NaN have no JSON form and are written as null.
Json FloatToJson(float value);
Json DoubleToJson(double value);

// References are written as null: only the prefab that set one knows its path.
template <class T> Json ToJsonValue(const T& value) {
    if constexpr (std::same_as<T, bool> || IntegerField<T> || std::same_as<T, std::string>) {
        return value;
    } else if constexpr (EnumField<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::same_as<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::same_as<T, double>) {
        return DoubleToJson(value);
    } else if constexpr (NodeRefField<T>) {
        return nullptr;
    } else if constexpr (OptionalField<T>) {
        return value ? ToJsonValue(*value) : Json(nullptr);
    } else if constexpr (VectorField<T>) {
        Json items = Json::array();
        for (const auto& item : value)
            items.push_back(ToJsonValue<typename T::value_type>(item));
        return items;
    } else if constexpr (StringMapField<T>) {
        Json entries = Json::object();
        for (const auto& [key, element] : value)
            entries.emplace(key, ToJsonValue(element));
        return entries;
    } else if constexpr (Reflectable<T>) {
        Json fields = Json::object();
        ForEachField(value, [&fields](std::string_view name, const auto& field) {
            fields.emplace(std::string(name), ToJsonValue(field));
        });
        return fields;
    } else {
        static_assert(UNSUPPORTED_FIELD<T>,
                      "unsupported field type: give it a Reflect member or a free Reflect(T&, V&)");
    }
}

template <class T> std::string ToJson(const T& value, bool pretty = false) {
    return DumpJson(ToJsonValue(value), pretty);
}

// Reads a value, typically a record nested in a bigger document. Returns false, leaving
// `out` as it was, when the JSON does not have the value's shape (a record needs an
// object). Fields that do not fit keep their values and are reported to the options.
template <class T> bool FromJsonValue(const Json& json, T& out, const JsonReadOptions& options = {}) {
    JsonReader reader(options);
    return reader.Read(json, out);
}

// Parses a text and reads it into `out`. Returns false, leaving `out` as it was, when
// the text is not valid JSON or not of the value's shape; `error` then says why.
template <class T> bool FromJson(std::string_view text, T& out, std::string* error = nullptr) {
    std::optional<Json> json = ParseJson(text, error);
    if (!json)
        return false;
    if (FromJsonValue(*json, out))
        return true;
    if (error)
        *error = "expected " + FieldTypeName<T>() + " at the top level";
    return false;
}

// Copies a key → value document onto a record field by field, as the remote settings
// arrive: a field whose key the document does not define keeps its value, and a value
// of the wrong type is skipped. Returns the names of the fields whose value changed, in
// declaration order.
template <class T>
requires Reflectable<T> std::vector<std::string> ApplyJson(const Json& document, T& record,
                                                           const JsonReadOptions& options = {}) {
    std::vector<std::string> changed;
    JsonReader reader(options);
    ForEachField(record, [&](std::string_view name, auto& field) {
        const Json* value = FindMember(document, name);
        if (!value)
            return;
        Json before = ToJsonValue(field);
        reader.ReadField(name, *value, field);
        if (ToJsonValue(field) != before)
            changed.emplace_back(name);
    });
    return changed;
}

enum class FieldSetResult {
    Set,
    // The record has no field of that name.
    UnknownField,
    // All or part of the value did not fit; whatever fitted was taken, and the options
    // were told about the rest.
    Mismatch,
};

// Sets one named field from a JSON value, as a prefab sets a component's fields.
template <class T>
requires Reflectable<T> FieldSetResult SetField(T& record, std::string_view name, const Json& value,
                                                const JsonReadOptions& options = {}) {
    JsonReader reader(options);
    bool found = false;
    ForEachField(record, [&](std::string_view fieldName, auto& field) {
        if (found || fieldName != name)
            return;
        found = true;
        reader.ReadField(fieldName, value, field);
    });
    if (!found)
        return FieldSetResult::UnknownField;
    return reader.Mismatches() == 0 ? FieldSetResult::Set : FieldSetResult::Mismatch;
}

} // namespace Engine
