#include "game/records/LocalDateTime.h"

#include <cstdio>
#include <ctime>

namespace Quillfen::Purrvale {
namespace {

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Whether text has pattern's length, a digit wherever pattern has 'd' and pattern's
// character everywhere else.
bool Matches(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool isDigit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !isDigit : text[i] != pattern[i])
            return false;
    }
    return true;
}

// The number written by `count` digits from `first`; the text has been matched already.
int Digits(std::string_view text, std::size_t first, std::size_t count) {
    int number = 0;
    for (std::size_t i = first; i < first + count; ++i)
        number = number * 10 + (text[i] - '0');
    return number;
}

} // namespace

std::string LocalDateTime::Now() {
    const std::tm local = LocalNow();
    char text[64]; // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::chrono::year_month_day LocalDateTime::Today() {
    const std::tm local = LocalNow();
    return std::chrono::year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday;
}

std::optional<std::chrono::year_month_day> LocalDateTime::ParseDate(std::string_view text) {
    // Fixed positions of "yyyy-MM-dd HH:mm:ss"; the time part is optional.
    constexpr std::string_view DATE_PATTERN = "dddd-dd-dd";
    constexpr std::string_view DATE_TIME_PATTERN = "dddd-dd-dd dd:dd:dd";
    if (!Matches(text, text.size() == DATE_PATTERN.size() ? DATE_PATTERN : DATE_TIME_PATTERN))
        return std::nullopt;
    if (text.size() == DATE_TIME_PATTERN.size() &&
        (Digits(text, 11, 2) > 23 || Digits(text, 14, 2) > 59 || Digits(text, 17, 2) > 60))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(Digits(text, 0, 4)),
                                           std::chrono::month(static_cast<unsigned>(Digits(text, 5, 2))),
                                           std::chrono::day(static_cast<unsigned>(Digits(text, 8, 2)))};
    if (!date.ok())
        return std::nullopt;
    return date;
}

int LocalDateTime::DaysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

} // namespace Quillfen::Purrvale
