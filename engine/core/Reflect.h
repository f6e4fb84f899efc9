#pragma once
#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

// Records and tunable components list their fields once, in declaration order:
//
//     template <class V> void Reflect(V& v) { v("ID", ID); v("Name", Name); }
//
// Every generic operation on fields (JSON, the remote-settings copy, prefab fields, tools)
// walks that list, so a field is never named twice. A type that cannot carry a member,
// such as a math type, gets a free `Reflect(T&, V&)` in its own namespace instead.
namespace Engine {

class NodeRef;

// Accepts any field; used only to detect types that list their fields.
struct FieldProbe {
    template <class T> void operator()(std::string_view, T&) const {}
};

template <class T, class V>
concept HasReflectMember = requires(T& record, V& visitor) {
    record.Reflect(visitor);
};

template <class T, class V>
concept HasReflectFunction = requires(T& record, V& visitor) {
    Reflect(record, visitor);
};

template <class T>
concept Reflectable = HasReflectMember<T, FieldProbe> || HasReflectFunction<T, FieldProbe>;

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
concept VectorField = IsVector<T>::value;
template <class T>
concept OptionalField = IsOptional<T>::value;
template <class T>
concept StringMapField = IsStringMap<T>::value;
template <class T>
concept IntegerField = std::integral<T> && !std::same_as<T, bool>;
template <class T>
concept EnumField = std::is_enum_v<T>;
// A reference to another node, written in prefabs as an "@relative/path" string.
template <class T>
concept NodeRefField = std::same_as<T, NodeRef>;

template <class> inline constexpr bool UNSUPPORTED_FIELD = false;

// Calls visit(name, field) for each field of the record, in declaration order.
template <class T, class V>
requires Reflectable<T>
void ForEachField(T& record, V&& visit) {
    if constexpr (HasReflectMember<T, FieldProbe>)
        record.Reflect(visit);
    else
        Reflect(record, visit);
}

// The same walk over a record that must not change; the fields are handed out as const.
template <class T, class V>
requires Reflectable<T>
void ForEachField(const T& record, V&& visit) {
    auto constVisit = [&visit](std::string_view name, auto& field) { visit(name, std::as_const(field)); };
    // Reflect members are written once for reading and writing, so they are not const;
    // this walk only reads through them.
    ForEachField(const_cast<T&>(record), constVisit);
}

// The name tools and error messages use for a field type: "int", "float", "string",
// "list<int>", "optional<object>", "map<string, bool>", "object" for a nested record.
template <class T> std::string FieldTypeName() {
    if constexpr (std::same_as<T, bool>) {
        return "bool";
    } else if constexpr (IntegerField<T>) {
        constexpr int BITS = 8 * sizeof(T);
        std::string name = std::is_signed_v<T> ? "int" : "uint";
        return BITS == 32 ? name : name + std::to_string(BITS);
    } else if constexpr (EnumField<T>) {
        return "enum";
    } else if constexpr (std::same_as<T, float>) {
        return "float";
    } else if constexpr (std::same_as<T, double>) {
        return "double";
    } else if constexpr (std::same_as<T, std::string>) {
        return "string";
    } else if constexpr (NodeRefField<T>) {
        return "NodeRef";
    } else if constexpr (VectorField<T>) {
        return "list<" + FieldTypeName<typename T::value_type>() + ">";
    } else if constexpr (OptionalField<T>) {
        return "optional<" + FieldTypeName<typename T::value_type>() + ">";
    } else if constexpr (StringMapField<T>) {
        return "map<string, " + FieldTypeName<typename T::mapped_type>() + ">";
    } else if constexpr (Reflectable<T>) {
        return "object";
    } else {
        static_assert(UNSUPPORTED_FIELD<T>,
                      "unsupported field type: give it a Reflect member or a free Reflect(T&, V&)");
    }
}

struct FieldInfo {
    std::string Name;
    std::string Type;
};

// The record's fields with their type names, in declaration order.
template <class T>
requires Reflectable<T> std::vector<FieldInfo> ListFields(const T& record) {
    std::vector<FieldInfo> fields;
    ForEachField(record, [&fields](std::string_view name, const auto& field) {
        fields.push_back({std::string(name), FieldTypeName<std::remove_cvref_t<decltype(field)>>()});
    });
    return fields;
}

// Math values in records and component fields read and write as small objects, so a
// text may set one axis and keep the others.
template <class V> void Reflect(Vec2& value, V& v) {
    v("x", value.x);
    v("y", value.y);
}

template <class V> void Reflect(Vec3& value, V& v) {
    v("x", value.x);
    v("y", value.y);
    v("z", value.z);
}

template <class V> void Reflect(Color& value, V& v) {
    v("r", value.r);
    v("g", value.g);
    v("b", value.b);
    v("a", value.a);
}

} // namespace Engine
