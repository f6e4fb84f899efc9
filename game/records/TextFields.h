#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace Quillfen::Purrvale {

// Small helpers for the line-based chart formats read from other games' files.

// The text without leading and trailing spaces, tabs, carriage returns and a byte-order mark.
std::string_view Trim(std::string_view text);
// The parts between separators, each trimmed; an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator);
// A finite decimal number taking the whole text, else nothing.
std::optional<double> ParseNumber(std::string_view text);
// A decimal integer taking the whole text, else nothing.
std::optional<long> ParseInteger(std::string_view text);
// Equal ignoring ASCII case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The lines of a text, "\n" or "\r\n" ended, the last one with or without an end.
class TextLines {
  public:
    explicit TextLines(std::string_view text) : m_text(text) {}
    bool Next(std::string_view& line);

  private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

} // namespace Quillfen::Purrvale
