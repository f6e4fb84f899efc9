#pragma once
#include <string>
#include <string_view>

namespace Engine {
class Text;
}

namespace Quillfen::Purrvale::UI {

// Fitting a one-line text into a label of fixed width, measured with the label's own font
// and size.
class TextUtils {
  public:
    static constexpr std::string_view ELLIPSIS = "...";

    // `value` unchanged when it fits in `textRectWidth` (0: the label's rectangle width),
    // else as many of its first characters as fit together with "...", followed by "...".
    // Characters are whole UTF-8 sequences, so a name is never cut inside a letter.
    static std::string EllipsisText(const Engine::Text& text, std::string_view value, float textRectWidth);
    // The width `value` takes on one line in the label.
    static float PreferredWidth(const Engine::Text& text, std::string_view value);
};

} // namespace Quillfen::Purrvale::UI
