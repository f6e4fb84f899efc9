#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class Font;

// The width a character takes in a line, kerning to the next character included, so the
// advances of a line add up to its width; ByteEnd is where the character ends in the text.
struct CharacterAdvance {
    std::size_t ByteEnd = 0;
    float Advance = 0;
};

// Lines of UTF-8 text measured in a font at a pixel size: broken at line feeds and, with a wrap width,
// before a word that would cross it (a word longer than the whole width is broken between
// characters). Widths are in the font's pixels at the size measured. The lists are kept between builds, so
// laying out again allocates nothing once they have grown.
class TextLayout {
  public:
    struct Line {
        std::size_t Begin = 0;
        std::size_t End = 0;
        float Width = 0;
    };

    // Room for a text of this many characters and lines, so its first build allocates nothing.
    void Reserve(std::size_t characters, std::size_t lines);
    // No wrapping when `wrapWidth` is 0 or less.
    void Build(const Font& font, int pixelSize, std::string_view text, float wrapWidth);
    const std::vector<Line>& Lines() const { return m_lines; }

    // The widest line when only line feeds break the text.
    static float PreferredWidth(const Font& font, int pixelSize, std::string_view text);
    // Every character's advance, in order, replacing what `out` held.
    static void Advances(const Font& font, int pixelSize, std::string_view text,
                         std::vector<CharacterAdvance>& out);

  private:
    struct Char {
        std::size_t Begin;
        std::size_t End;
        float Advance;
        bool Space;
    };
    void BuildParagraph(const Font& font, int pixelSize, std::string_view text, std::size_t begin,
                        std::size_t end, float wrapWidth);

    std::vector<Line> m_lines;
    std::vector<Char> m_chars;
};

} // namespace Engine
