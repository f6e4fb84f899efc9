/*
 * Cuts text into fields and lines and reads numbers from them. The views handed out point into the
 * caller's text, which must outlive them. The number parsers accept a text only as a whole, after
 * trimming, and TextLines keeps its position between calls to Next.
 */
#include "game/records/TextFields.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace Quillfen::Purrvale {

std::string_view Trim(std::string_view text) {
    // The UTF-8 byte order mark is not a blank, so it has to go before the loops below can reach
    // blanks behind it.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Gives one part more than there are separators: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus sign.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects trailing characters ("12ms"), values out of range, and "inf" and "nan", which
    // from_chars itself reads.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool TextLines::Next(std::string_view& line) {
    if (m_position >= m_text.size())
        return false;
    const std::size_t end = m_text.find('\n', m_position);
    const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    line = m_text.substr(m_position, stop - m_position);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    // On a last line without a line break this lands one past the end, which the test at the top
    // takes as finished.
    m_position = stop + 1;
    return true;
}

} // namespace Quillfen::Purrvale
