#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Quillfen::Purrvale {

// Local dates and times as the game stores them in its profile and preferences:
// "2024-01-16 09:30:05", the device's local time.
class LocalDateTime {
  public:
    static std::string Now();
    static std::chrono::year_month_day Today();
    // The date of a stored text: "yyyy-MM-dd", optionally followed by " HH:mm:ss".
    // Nothing when the text is anything else or names no real date.
    static std::optional<std::chrono::year_month_day> ParseDate(std::string_view text);
    // Calendar days from one date to another, negative when `to` is earlier.
    static int DaysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to);
};

} // namespace Quillfen::Purrvale
