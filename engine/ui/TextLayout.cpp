/*
 * Decodes UTF-8 into characters, asks the font for each one's advance plus the kerning to its
 * successor, and sums these into lines. Wrapped layout, unwrapped width and the per-character list
 * all go through ForEachAdvance, so they share one way of measuring. Build splits the text at line
 * feeds and hands each paragraph to BuildParagraph, which appends to m_lines and refills m_chars
 * as working storage. Lines hold byte offsets rather than text, so they mean something only beside
 * the string they were built from.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace Engine {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The code point at `pos`, moving `pos` past it. A malformed sequence reads as one
// replacement character per byte, so broken text still shows and never loops.
char32_t DecodeAt(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // Checked before any continuation byte is read, so a sequence cut off by the end of the text
    // is never read past it. `pos` already stands one past the lead, which is where the next call
    // resumes.
    if (extra < 0 || lead > 0xF4 || pos + extra > text.size())
        return REPLACEMENT;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. For E2 82 AC the code goes 0x2, 0x82, 0x20AC.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return REPLACEMENT;
        code = (code << 6) | (next & 0x3F);
    }
    pos += extra;
    return code;
}

// Walks the characters from `begin` to `end`, giving each its advance with the kerning to
// the character after it, and where it ends.
template <class F>
void ForEachAdvance(const Font& font, int pixelSize, std::string_view text, std::size_t begin,
                    std::size_t end, F&& f) {
    std::size_t pos = begin;
    if (pos >= end)
        return;
    char32_t ch = DecodeAt(text, pos);
    while (pos < end) {
        // The successor is decoded through its own offset because `pos` must still be the end of
        // `ch` when `f` receives it.
        std::size_t nextEnd = pos;
        const char32_t next = DecodeAt(text, nextEnd);
        f(ch, pos, float(font.Advance(pixelSize, ch) + font.Kerning(pixelSize, ch, next)));
        ch = next;
        pos = nextEnd;
    }
    f(ch, pos, float(font.Advance(pixelSize, ch)));
}

} // namespace

void TextLayout::Reserve(std::size_t characters, std::size_t lines) {
    m_chars.reserve(characters);
    m_lines.reserve(lines);
}

void TextLayout::Build(const Font& font, int pixelSize, std::string_view text, float wrapWidth) {
    m_lines.clear();
    std::size_t begin = 0;
    while (true) {
        const std::size_t feed = text.find('\n', begin);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        BuildParagraph(font, pixelSize, text, begin, end, wrapWidth);
        // Tested after the paragraph is built, so an empty text gives one line and "a\n" gives
        // two, the second empty.
        if (feed == std::string_view::npos)
            return;
        begin = feed + 1;
    }
}

void TextLayout::BuildParagraph(const Font& font, int pixelSize, std::string_view text, std::size_t begin,
                                std::size_t end, float wrapWidth) {
    m_chars.clear();
    std::size_t charBegin = begin;
    ForEachAdvance(font, pixelSize, text, begin, end, [&](char32_t ch, std::size_t charEnd, float advance) {
        m_chars.push_back({charBegin, charEnd, advance, ch == U' ' || ch == U'\t'});
        charBegin = charEnd;
    });
    const std::size_t count = m_chars.size();
    if (count == 0) {
        m_lines.push_back({begin, begin, 0});
        return;
    }
    auto widthOf = [this](std::size_t from, std::size_t to) {
        float width = 0;
        for (std::size_t i = from; i < to; ++i)
            width += m_chars[i].Advance;
        return width;
    };
    std::size_t first = 0;
    while (first < count) {
        // The line takes characters until one would cross the width; it then ends after its
        // last whole word, or before that character when the line is a single long word.
        float width = 0;
        std::size_t next = first, wordEnd = first;
        for (; next < count; ++next) {
            const Char& c = m_chars[next];
            // Spaces never cause a break, so they may hang past the width. Requiring `next >
            // first` puts at least one character on each line, without which a width narrower than
            // a glyph would loop forever.
            if (wrapWidth > 0 && !c.Space && next > first && width + c.Advance > wrapWidth)
                break;
            // Only the first space after a word marks its end, which keeps a run of spaces out of
            // the wrapped line's width.
            if (c.Space && next > first && !m_chars[next - 1].Space)
                wordEnd = next;
            width += c.Advance;
        }
        if (next == count) {
            m_lines.push_back({m_chars[first].Begin, end, width});
            return;
        }
        // With advances of 10 and a width of 35, "aa bb" stops at the first "b" (40 > 35) with
        // wordEnd 2, giving "aa" of width 20, then "bb".
        const std::size_t last = wordEnd > first ? wordEnd : next;
        // Summed again because `width` may already count characters beyond the last whole word.
        m_lines.push_back({m_chars[first].Begin, m_chars[last - 1].End, widthOf(first, last)});
        first = last;
        // Spaces at a wrap belong to no line; those that open a paragraph are kept, since this
        // runs only after a break.
        while (first < count && m_chars[first].Space)
            ++first;
    }
}

float TextLayout::PreferredWidth(const Font& font, int pixelSize, std::string_view text) {
    float widest = 0, width = 0;
    std::size_t begin = 0;
    while (true) {
        const std::size_t feed = text.find('\n', begin);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        width = 0;
        ForEachAdvance(font, pixelSize, text, begin, end,
                       [&width](char32_t, std::size_t, float advance) { width += advance; });
        widest = std::max(widest, width);
        if (feed == std::string_view::npos)
            return widest;
        begin = feed + 1;
    }
}

void TextLayout::Advances(const Font& font, int pixelSize, std::string_view text,
                          std::vector<CharacterAdvance>& out) {
    out.clear();
    ForEachAdvance(font, pixelSize, text, 0, text.size(),
                   [&out](char32_t ch, std::size_t end, float advance) {
                       // A line feed keeps its entry with no width, so entries still match
                       // characters one to one.
                       out.push_back({end, ch == U'\n' ? 0 : advance});
                   });
}

} // namespace Engine
