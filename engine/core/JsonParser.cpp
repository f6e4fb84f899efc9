#include "engine/core/JsonParser.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <system_error>

namespace Engine {

std::optional<Json> JsonParser::Parse(std::string_view text) {
    JsonParser parser(text);
    Step step = Step::Value;
    while (step == Step::Value)
        step = parser.ReadValue();
    if (step == Step::Fail)
        return std::nullopt;
    return std::move(parser.m_values.back());
}

// One value: a scalar, or the opening of a container whose first member comes next.
JsonParser::Step JsonParser::ReadValue() {
    SkipSpace();
    if (m_at == m_end)
        return Step::Fail;
    if (*m_at == '{' || *m_at == '[') {
        const bool isObject = *m_at++ == '{';
        SkipSpace();
        if (Take(isObject ? '}' : ']')) {
            m_values.push_back(isObject ? Json::object() : Json::array());
            return AfterValue();
        }
        m_open.push_back({isObject, m_values.size(), m_keys.size()});
        return isObject ? ReadKey() : Step::Value;
    }
    if (!ReadScalar(m_values.emplace_back()))
        return Step::Fail;
    return AfterValue();
}

// An object member's key and its colon; the member's value comes next.
JsonParser::Step JsonParser::ReadKey() {
    SkipSpace();
    if (!Take('"') || !ReadString(m_keys.emplace_back()))
        return Step::Fail;
    SkipSpace();
    return Take(':') ? Step::Value : Step::Fail;
}

// After a complete value: the next member of its container, the container's end (which
// completes the container in turn), or the end of the text.
JsonParser::Step JsonParser::AfterValue() {
    while (true) {
        SkipSpace();
        if (m_open.empty())
            return m_at == m_end ? Step::Done : Step::Fail;
        const bool isObject = m_open.back().IsObject;
        if (Take(','))
            return isObject ? ReadKey() : Step::Value;
        if (!Take(isObject ? '}' : ']'))
            return Step::Fail;
        Close();
    }
}

// Moves the members of the innermost container into it, sized once, and leaves the
// container on the value stack in their place.
void JsonParser::Close() {
    const Container open = m_open.back();
    m_open.pop_back();
    const auto first = m_values.begin() + static_cast<std::ptrdiff_t>(open.FirstValue);
    Json container;
    if (open.IsObject) {
        container = Json::object();
        auto& members = container.get_ref<Json::object_t&>();
        members.reserve(m_values.size() - open.FirstValue);
        auto key = m_keys.begin() + static_cast<std::ptrdiff_t>(open.FirstKey);
        // Indexing keeps a repeated key at its first place with the last value.
        for (auto value = first; value != m_values.end(); ++value, ++key)
            members[std::move(*key)] = std::move(*value);
        m_keys.resize(open.FirstKey);
    } else {
        container = Json::array();
        container.get_ref<Json::array_t&>().assign(std::make_move_iterator(first),
                                                   std::make_move_iterator(m_values.end()));
    }
    m_values.erase(first, m_values.end());
    m_values.push_back(std::move(container));
}

bool JsonParser::ReadScalar(Json& out) {
    switch (*m_at) {
    case '"':
        ++m_at;
        out = std::string();
        return ReadString(out.get_ref<std::string&>());
    case 't':
        out = true;
        return ReadWord("true");
    case 'f':
        out = false;
        return ReadWord("false");
    case 'n':
        out = nullptr;
        return ReadWord("null");
    default:
        return ReadNumber(out);
    }
}

bool JsonParser::ReadWord(std::string_view word) {
    if (static_cast<std::size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
        return false;
    m_at += word.size();
    return true;
}

bool JsonParser::ReadNumber(Json& out) {
    const char* start = m_at;
    const bool negative = Take('-');
    if (!Take('0') && !SkipDigits())
        return false;
    bool whole = true;
    if (Take('.')) {
        whole = false;
        if (!SkipDigits())
            return false;
    }
    if (Take('e') || Take('E')) {
        whole = false;
        if (!Take('+'))
            Take('-');
        if (!SkipDigits())
            return false;
    }
    if (whole) {
        const bool fits =
            negative ? ReadWholeNumber<std::int64_t>(start, out) : ReadWholeNumber<std::uint64_t>(start, out);
        if (fits)
            return true;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(start, m_at, value);
    if (error != std::errc() || end != m_at)
        return false;
    out = value;
    return true;
}

template <class T> bool JsonParser::ReadWholeNumber(const char* start, Json& out) {
    T value = 0;
    const auto [end, error] = std::from_chars(start, m_at, value);
    if (error != std::errc() || end != m_at)
        return false;
    out = value;
    return true;
}

// The rest of a string after its opening quote, through the closing one. Plain runs are
// copied whole; escapes are decoded and multi-byte characters checked as they come.
bool JsonParser::ReadString(std::string& out) {
    const char* run = m_at;
    while (m_at != m_end) {
        const auto c = static_cast<unsigned char>(*m_at);
        if (c == '"' || c == '\\') {
            out.append(run, m_at);
            ++m_at;
            if (c == '"')
                return true;
            if (!ReadEscape(out))
                return false;
            run = m_at;
        } else if (c < 0x20) {
            return false;
        } else if (c < 0x80) {
            ++m_at;
        } else if (!SkipUtf8Sequence()) {
            return false;
        }
    }
    return false;
}

bool JsonParser::ReadEscape(std::string& out) {
    if (m_at == m_end)
        return false;
    switch (*m_at++) {
    case '"':
        out += '"';
        return true;
    case '\\':
        out += '\\';
        return true;
    case '/':
        out += '/';
        return true;
    case 'b':
        out += '\b';
        return true;
    case 'f':
        out += '\f';
        return true;
    case 'n':
        out += '\n';
        return true;
    case 'r':
        out += '\r';
        return true;
    case 't':
        out += '\t';
        return true;
    case 'u':
        return ReadCodePoint(out);
    default:
        return false;
    }
}

// A \u escape after its "u", written out as UTF-8. A character beyond the first plane is
// a high surrogate escape followed at once by a low one; a surrogate alone is an error.
bool JsonParser::ReadCodePoint(std::string& out) {
    unsigned code = 0;
    if (!ReadHex4(code) || (code >= 0xDC00 && code <= 0xDFFF))
        return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
        unsigned low = 0;
        if (!Take('\\') || !Take('u') || !ReadHex4(low) || low < 0xDC00 || low > 0xDFFF)
            return false;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
}

bool JsonParser::ReadHex4(unsigned& out) {
    if (m_end - m_at < 4)
        return false;
    const auto [end, error] = std::from_chars(m_at, m_at + 4, out, 16);
    if (error != std::errc() || end != m_at + 4)
        return false;
    m_at = end;
    return true;
}

// One multi-byte UTF-8 character in the well-formed ranges: no overlong form, no
// surrogate, nothing past U+10FFFF.
bool JsonParser::SkipUtf8Sequence() {
    const auto lead = static_cast<unsigned char>(*m_at);
    std::ptrdiff_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return false;
    }
    if (m_end - m_at < length)
        return false;
    for (std::ptrdiff_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(m_at[i]);
        if (next < low || next > high)
            return false;
        low = 0x80;
        high = 0xBF;
    }
    m_at += length;
    return true;
}

bool JsonParser::SkipDigits() {
    const char* start = m_at;
    while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
        ++m_at;
    return m_at != start;
}

void JsonParser::SkipSpace() {
    while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
        ++m_at;
}

bool JsonParser::Take(char c) {
    if (m_at == m_end || *m_at != c)
        return false;
    ++m_at;
    return true;
}

} // namespace Engine
