#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL_ttf.h>

#include "engine/io/ComponentLoadContext.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// Rounding slack when fitting lines into a height.
constexpr float FIT_TOLERANCE = 1e-3f;
// A pixel of a line's box before its glyphs are drawn, as SDL_ttf leaves it (RGBA32).
constexpr unsigned char CLEAR_WHITE[4] = {255, 255, 255, 0};
// The room the shared working storage starts with.
constexpr std::size_t SCRATCH_CHARACTERS = 256;
constexpr std::size_t SCRATCH_LINES = 32;

// One visible line shaped for drawing: its glyphs in the shared list, and the size and pen
// origin of the image SDL_ttf would make of it. That image is at least a line high and as
// wide as the pen's path, and grows to hold a glyph reaching past either end or above or
// below the line, moving the origin right or down by what reaches left or above.
struct ShapedLine {
    std::size_t First = 0;
    std::size_t End = 0;
    int Width = 0;
    int Height = 0;
    int OriginX = 0;
    int OriginY = 0;
};

// What a label needs only while it measures or renders. The interface runs on one thread and
// a label reads its layout right after making it, so every label shares this storage; it
// starts with room for long texts and keeps what it grows to, so that a label laid out or
// rendered for the first time in play allocates nothing.
struct Scratch {
    TextLayout Layout;
    std::vector<PlacedGlyph> LineGlyphs;
    std::vector<PlacedGlyph> Glyphs;
    std::vector<ShapedLine> Lines;
    Scratch() {
        Layout.Reserve(SCRATCH_CHARACTERS, SCRATCH_LINES);
        LineGlyphs.reserve(SCRATCH_CHARACTERS);
        Glyphs.reserve(SCRATCH_CHARACTERS);
        Lines.reserve(SCRATCH_LINES);
    }
};

Scratch& Shared() {
    static Scratch scratch;
    return scratch;
}

// Shapes one line and appends its glyphs to the shared list. A line of nothing but spaces
// and tabs takes no room: it draws nothing.
ShapedLine ShapeLine(GlyphCache& glyphs, int pixelSize, int ascent, int lineHeight, std::string_view text) {
    Scratch& scratch = Shared();
    ShapedLine line{scratch.Glyphs.size(), scratch.Glyphs.size()};
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        return line;
    const int penEnd = glyphs.Shape(pixelSize, ascent, text, scratch.LineGlyphs);
    int left = 0, right = penEnd, top = 0, bottom = lineHeight;
    for (const PlacedGlyph& glyph : scratch.LineGlyphs) {
        left = std::min(left, glyph.X);
        right = std::max(right, glyph.X + glyph.Image.Width);
        top = std::min(top, glyph.Y);
        bottom = std::max(bottom, glyph.Y + glyph.Image.Rows);
        scratch.Glyphs.push_back(glyph);
    }
    line.End = scratch.Glyphs.size();
    line.Width = right - left;
    line.Height = bottom - top;
    line.OriginX = -left;
    line.OriginY = -top;
    return line;
}

// Draws a line with its image's top left corner at (`left`, `top`) of a block `blockHeight`
// pixels high in `canvas`, as copying SDL_ttf's image of it would: the image's box, cut to
// the block, becomes transparent white, and each glyph's coverage within it is or-ed into
// the alpha.
void DrawLine(SDL_Surface* canvas, int blockHeight, const GlyphCache& glyphs, const ShapedLine& line,
              int left, int top) {
    auto* pixels = static_cast<unsigned char*>(canvas->pixels);
    const int height = std::min(line.Height, blockHeight - top);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = pixels + (top + y) * canvas->pitch + left * 4;
        for (int x = 0; x < line.Width; ++x, row += 4)
            std::memcpy(row, CLEAR_WHITE, sizeof CLEAR_WHITE);
    }
    const std::vector<PlacedGlyph>& placed = Shared().Glyphs;
    for (std::size_t i = line.First; i < line.End; ++i) {
        const PlacedGlyph& glyph = placed[i];
        const int x = line.OriginX + glyph.X, y = line.OriginY + glyph.Y;
        const int x0 = std::max(0, x), x1 = std::min(line.Width, x + glyph.Image.Width);
        const int y0 = std::max(0, y), y1 = std::min(height, y + glyph.Image.Rows);
        const unsigned char* coverage = glyphs.Coverage(glyph.Image);
        for (int row = y0; row < y1; ++row) {
            const unsigned char* from = coverage + (row - y) * glyph.Image.Width + (x0 - x);
            unsigned char* to = pixels + (top + row) * canvas->pitch + (left + x0) * 4 + 3;
            for (int column = x0; column < x1; ++column, to += 4)
                *to |= *from++;
        }
    }
}

} // namespace

void Text::OnPrefabLoaded(ComponentLoadContext& context) {
    m_font = context.Load<Font>(m_fontPath, "font");
    // A label without a font takes the default now rather than at its first draw, and every
    // label has its texture now, so that a label first shown in play allocates nothing.
    if (m_fontPath.empty())
        ResolvedFont();
    m_texture = Texture::FromSurface(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
}

void Text::SetText(std::string_view text) {
    if (m_text == text)
        return;
    m_text.assign(text);
    m_textChanged = true;
}

void Text::SetFont(std::shared_ptr<const Font> font) {
    m_font = std::move(font);
    m_fontPath.clear();
    m_fontMissing = false;
}

void Text::SetFontPath(std::string resourcePath) {
    m_fontPath = std::move(resourcePath);
    m_font = m_fontPath.empty() ? nullptr : Resources::Load<Font>(m_fontPath);
    m_fontMissing = false;
}

const Font* Text::ResolvedFont() const {
    if (!m_font && !m_fontMissing) {
        m_font = Resources::Load<Font>(DEFAULT_FONT);
        m_fontMissing = !m_font;
    }
    return m_font.get();
}

int Text::MeasureSize() const {
    return std::max(1, static_cast<int>(std::lround(m_fontSize)));
}

float Text::UnitsPerMeasurePixel() const {
    return m_fontSize / MeasureSize();
}

float Text::PreferredWidth(std::string_view text) const {
    const Font* font = ResolvedFont();
    return font ? TextLayout::PreferredWidth(*font, MeasureSize(), text) * UnitsPerMeasurePixel() : 0;
}

void Text::CharacterAdvances(std::string_view text, std::vector<CharacterAdvance>& out) const {
    out.clear();
    const Font* font = ResolvedFont();
    if (!font)
        return;
    TextLayout::Advances(*font, MeasureSize(), text, out);
    const float unitsPerPixel = UnitsPerMeasurePixel();
    for (CharacterAdvance& advance : out)
        advance.Advance *= unitsPerPixel;
}

bool Text::LayOut(float wrapWidth) const {
    const Font* font = ResolvedFont();
    if (!font)
        return false;
    Shared().Layout.Build(*font, MeasureSize(), m_text, wrapWidth / UnitsPerMeasurePixel());
    return true;
}

float Text::BlockHeight(std::size_t lines) const {
    const Font* font = ResolvedFont();
    if (!font || lines == 0)
        return 0;
    TTF_Font* face = font->Face(MeasureSize());
    const float step = TTF_FontLineSkip(face) * m_lineSpacing;
    return ((lines - 1) * step + TTF_FontHeight(face)) * UnitsPerMeasurePixel();
}

std::size_t Text::LineCount() const {
    const float wrapWidth =
        m_horizontalOverflow == HorizontalWrap::Wrap && GetRectTransform() ? GetRectTransform()->Rect().W : 0;
    return LayOut(wrapWidth) ? Shared().Layout.Lines().size() : 0;
}

float Text::PreferredHeight() const {
    return BlockHeight(LineCount());
}

void Text::Render(const RenderKey& key) {
    m_shownWidth = m_shownHeight = 0;
    if (!LayOut(key.WrapWidth))
        return;
    Scratch& scratch = Shared();
    std::size_t lines = scratch.Layout.Lines().size();
    if (key.MaxHeight >= 0)
        while (lines > 0 && BlockHeight(lines) > key.MaxHeight + FIT_TOLERANCE)
            --lines;

    TTF_Font* face = key.Face->Face(key.PixelSize);
    GlyphCache& glyphs = key.Face->Glyphs();
    const int ascent = TTF_FontAscent(face), lineHeight = TTF_FontHeight(face);
    scratch.Glyphs.clear();
    scratch.Lines.clear();
    int width = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const TextLayout::Line& line = scratch.Layout.Lines()[i];
        const std::string_view text = std::string_view(m_text).substr(line.Begin, line.End - line.Begin);
        scratch.Lines.push_back(ShapeLine(glyphs, key.PixelSize, ascent, lineHeight, text));
        width = std::max(width, scratch.Lines.back().Width);
    }
    if (width == 0)
        return;

    // The lines stacked a line step apart, each aligned in the width of the widest; the block
    // is as high as the lines' steps, so what a line's image has below that is left out.
    const float step = TTF_FontLineSkip(face) * key.LineSpacing;
    const int height = static_cast<int>(std::lround((lines - 1) * step)) + lineHeight;
    // New pixels, and pixels that must grow, take the label's whole box at once, so the next
    // texts that fit the box, longer or of more lines, are drawn into them without making
    // larger ones.
    int roomWidth = width, roomHeight = height;
    if (!m_texture || width > m_texture->Width() || height > m_texture->Height()) {
        // A text wider than its box (a long praise) leaves room for a longer one still.
        roomWidth = std::max(width + width / 2, m_boxWidth);
        roomHeight = std::max(height, m_boxHeight);
    }
    if (!m_texture)
        m_texture = Texture::FromSurface(
            SDL_CreateRGBSurfaceWithFormat(0, roomWidth, roomHeight, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Surface* canvas = m_texture ? m_texture->Redraw(roomWidth, roomHeight) : nullptr;
    if (!canvas)
        return;
    const int column = static_cast<int>(key.Alignment) % 3;
    for (std::size_t i = 0; i < lines; ++i) {
        const ShapedLine& line = scratch.Lines[i];
        if (line.Width > 0)
            DrawLine(canvas, height, glyphs, line, (width - line.Width) * column / 2,
                     static_cast<int>(std::lround(i * step)));
    }
    m_shownWidth = width;
    m_shownHeight = height;
}

bool Text::Prepare(const RectF& rect, float pixelsPerUnit) {
    const Font* font = ResolvedFont();
    if (!font || m_text.empty())
        return false;
    const RenderKey key{font,
                        std::max(1, static_cast<int>(std::lround(m_fontSize * pixelsPerUnit))),
                        m_horizontalOverflow == HorizontalWrap::Wrap ? rect.W : 0,
                        m_verticalOverflow == VerticalOverflow::Truncate ? rect.H : -1,
                        m_alignment,
                        m_lineSpacing};
    if (m_textChanged || !(key == m_rendered)) {
        m_boxWidth = std::clamp(static_cast<int>(std::lround(rect.W * pixelsPerUnit)), 0, MAX_BOX_PIXELS);
        m_boxHeight = std::clamp(static_cast<int>(std::lround(rect.H * pixelsPerUnit)), 0, MAX_BOX_PIXELS);
        Render(key);
        m_rendered = key;
        m_textChanged = false;
    }
    return true;
}

void Text::Draw(RenderDevice& device, const GraphicDrawContext& context) {
    if (!Prepare(context.Rect, context.PixelsPerUnit))
        return;
    if (m_shownWidth == 0 || context.PixelsPerUnit <= 0)
        return;

    // The block at the glyphs' own pixel size, placed in the rectangle by the alignment.
    const RectF& r = context.Rect;
    const float w = m_shownWidth / context.PixelsPerUnit, h = m_shownHeight / context.PixelsPerUnit;
    const int column = static_cast<int>(m_alignment) % 3, row = static_cast<int>(m_alignment) / 3;
    float left = r.X + (r.W - w) * column * 0.5f;
    float top = r.Y + r.H - (r.H - h) * row * 0.5f;
    // On whole screen pixels, so the glyphs are copied rather than resampled.
    const Affine2& toScreen = context.ToScreen;
    if (toScreen.a * toScreen.d - toScreen.b * toScreen.c != 0) {
        const Vec2 corner = toScreen.Apply({left, top});
        const Vec2 offPixel{std::round(corner.x) - corner.x, std::round(corner.y) - corner.y};
        const Vec2 shift = toScreen.Inverse().ApplyVector(offPixel);
        left += shift.x;
        top += shift.y;
    }
    Quad quad;
    quad.Image = m_texture.get();
    quad.Region = {0, 0, float(m_shownWidth), float(m_shownHeight)};
    quad.ToScreen = toScreen;
    quad.Rect = {left, top - h, w, h};
    quad.Tint = DrawColor(context.Alpha);
    device.DrawQuad(quad);
}

} // namespace Engine
