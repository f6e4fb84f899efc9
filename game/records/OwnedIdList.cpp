/*
 * Converts between id lists and their comma-separated text: Split tolerates spaces and damaged
 * pieces, Join writes the plain form, and both keep order and duplicates.
 */
#include "game/records/OwnedIdList.h"

#include <charconv>

namespace Quillfen::Purrvale {
namespace {

constexpr char SEPARATOR = ',';

std::string_view TrimSpaces(std::string_view piece) {
    constexpr std::string_view SPACES = " \t\r\n";
    const auto first = piece.find_first_not_of(SPACES);
    if (first == std::string_view::npos)
        return {};
    // A first character was found, so a last one exists too.
    return piece.substr(first, piece.find_last_not_of(SPACES) - first + 1);
}

} // namespace

std::vector<int> OwnedIdList::Split(std::string_view text) {
    std::vector<int> ids;
    while (!text.empty()) {
        const auto end = text.find(SEPARATOR);
        const std::string_view piece = TrimSpaces(text.substr(0, end));
        int id = 0;
        const auto [last, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // from_chars stops at the first non-digit, so without the check on last "12x" would count
        // as 12. Numbers too large for int set error.
        if (!piece.empty() && error == std::errc() && last == piece.data() + piece.size())
            ids.push_back(id);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return ids;
}

std::string OwnedIdList::Join(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        if (!text.empty())
            text += SEPARATOR;
        text += std::to_string(id);
    }
    return text;
}

} // namespace Quillfen::Purrvale
