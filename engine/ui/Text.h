#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

class ComponentLoadContext;

// Where a text block sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Whether lines wider than the rectangle break onto the next line or run past its sides.
enum class HorizontalWrap { Wrap, Overflow };
// Whether lines below the rectangle's bottom are left out or drawn anyway.
enum class VerticalOverflow { Truncate, Overflow };

// A label in a TrueType font. The font size and every measurement are in canvas units, so
// the same text lays out alike on every screen; the glyphs are drawn at the screen's own
// pixel size, so they stay crisp on a large or high-density screen. The text is rendered
// into a texture only when what it shows changes (text, font, size, wrap width, alignment,
// line spacing, the screen's scale); the colour tints that texture, so fades cost nothing.
// The lines are put together from the font's glyph cache, pixel for pixel as SDL_ttf renders
// them, into the label's one texture. A label from a prefab, or one that has drawn once,
// renders a new text without allocating through operator new; once its glyphs have been
// drawn and its texture has been as large, it allocates nothing at all.
//
// Without a font the default (DEFAULT_FONT) is used; a font path that does not load at run
// time falls back to it, and in a prefab fails the load. When not even the default font is
// there the label draws nothing and measures 0 (Resources says why, once). Fonts load once
// RegisterUiTypes has run. Prefab fields: "text", "font" (a resource path), "fontSize",
// "color", "raycastTarget", "alignment" (0…8: upper left, centre, right, then middle, then
// lower), "horizontalOverflow" (0 wrap, 1 overflow), "verticalOverflow" (0 truncate,
// 1 overflow), "lineSpacing" (a multiple of the font's line height).
class Text final : public Graphic {
  public:
    static constexpr std::string_view DEFAULT_FONT = "Fonts/Comfortaa-Bold";
    static constexpr float DEFAULT_FONT_SIZE = 48;

    template <class V> void Reflect(V& v) {
        v("text", m_text);
        v("font", m_fontPath);
        v("fontSize", m_fontSize);
        ReflectGraphic(v);
        v("alignment", m_alignment);
        v("horizontalOverflow", m_horizontalOverflow);
        v("verticalOverflow", m_verticalOverflow);
        v("lineSpacing", m_lineSpacing);
    }
    const char* TypeName() const override { return "Text"; }
    void OnPrefabLoaded(ComponentLoadContext& context);

    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text);
    void SetFont(std::shared_ptr<const Font> font);
    void SetFontPath(std::string resourcePath);
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size; }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    HorizontalWrap GetHorizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrap wrap) { m_horizontalOverflow = wrap; }
    VerticalOverflow GetVerticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalOverflow overflow) { m_verticalOverflow = overflow; }
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }

    // The width of the widest line when only line feeds break it: of the current text, or
    // of any other text with this label's font and size.
    float PreferredWidth() const { return PreferredWidth(m_text); }
    float PreferredWidth(std::string_view text) const;
    // The height of the current text laid out in the rectangle's width (wrapping or not).
    float PreferredHeight() const;
    // The lines the current text takes in the rectangle's width.
    std::size_t LineCount() const;
    // Every character's advance with this label's font and size, in canvas units; they add
    // up to PreferredWidth for a text of one line.
    void CharacterAdvances(std::string_view text, std::vector<CharacterAdvance>& out) const;

    void Draw(RenderDevice& device, const GraphicDrawContext& context) override;
    // Renders the text for a box of `rect` (canvas units) at this many pixels a unit, as its
    // next draw there would, so a label first shown in play finds its pixels made. False when
    // there is nothing to show (no font, no text).
    bool Prepare(const RectF& rect, float pixelsPerUnit);

  private:
    // What the rendered texture was made from; a change of any of it renders again.
    // The most pixels a label's box counts for when its pixels grow.
    static constexpr int MAX_BOX_PIXELS = 2048;

    struct RenderKey {
        const Font* Face = nullptr;
        int PixelSize = 0;
        float WrapWidth = 0;
        float MaxHeight = 0;
        TextAnchor Alignment = TextAnchor::UpperLeft;
        float LineSpacing = 1;
        bool operator==(const RenderKey&) const = default;
    };

    const Font* ResolvedFont() const;
    // The whole pixel size measurements are made at, and canvas units per pixel of it.
    int MeasureSize() const;
    float UnitsPerMeasurePixel() const;
    // Lays the current text out at the measuring size; false without a font.
    bool LayOut(float wrapWidth) const;
    float BlockHeight(std::size_t lines) const;
    // Draws the visible lines into the texture, or leaves nothing to show.
    void Render(const RenderKey& key);

    std::string m_text;
    std::string m_fontPath;
    float m_fontSize = DEFAULT_FONT_SIZE;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrap m_horizontalOverflow = HorizontalWrap::Wrap;
    VerticalOverflow m_verticalOverflow = VerticalOverflow::Truncate;
    float m_lineSpacing = 1;

    mutable std::shared_ptr<const Font> m_font;
    mutable bool m_fontMissing = false;
    // Kept through changes of the text: each render draws over the last, in the same pixels
    // while they are large enough.
    std::shared_ptr<Texture> m_texture;
    // The part of the texture the last render drew; 0 when nothing shows.
    int m_shownWidth = 0;
    int m_shownHeight = 0;
    // The label's box in pixels at its last render.
    int m_boxWidth = 0;
    int m_boxHeight = 0;
    RenderKey m_rendered;
    bool m_textChanged = true;
};

} // namespace Engine
