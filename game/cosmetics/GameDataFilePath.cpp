/*
 * Builds theme paths in one left-to-right pass: "bg_{theme_name}_bot" with "x" gives "bg_x_bot".
 */
#include "game/cosmetics/GameDataFilePath.h"

namespace Quillfen::Purrvale::Mewtune {

std::string GameDataFilePath::ThemeResourcePath(std::string_view path, std::string_view themeName) {
    std::string resolved;
    for (std::size_t at = path.find(SUB_STRING_REPLACE); at != std::string_view::npos;
         at = path.find(SUB_STRING_REPLACE)) {
        resolved.append(path.substr(0, at)).append(themeName);
        // Only the rest of the template is searched next, so inserted names are never expanded
        // again.
        path.remove_prefix(at + SUB_STRING_REPLACE.size());
    }
    return resolved.append(path);
}

} // namespace Quillfen::Purrvale::Mewtune
