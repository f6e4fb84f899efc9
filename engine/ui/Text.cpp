#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>

#include "engine/io/ComponentLoadContext.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// Rounding slack when fitting lines into a height.
constexpr float FIT_TOLERANCE = 1e-3f;
// The room the shared working storage starts with.
constexpr std::size_t SCRATCH_CHARACTERS = 256;
constexpr std::size_t SCRATCH_LINES = 32;

// What a label needs only while it measures or renders. The interface runs on one thread and
// a label reads its layout right after making it, so every label shares this storage; it
// starts with room for long texts and keeps what it grows to, so that a label laid out or
// rendered for the first time in play allocates nothing.
struct Scratch {
    TextLayout Layout;
    std::string LineText;
    std::vector<SDL_Surface*> LineImages;
    Scratch() {
        Layout.Reserve(SCRATCH_CHARACTERS, SCRATCH_LINES);
        LineText.reserve(SCRATCH_CHARACTERS);
        LineImages.reserve(SCRATCH_LINES);
    }
};

Scratch& Shared() {
    static Scratch scratch;
    return scratch;
}

} // namespace

void Text::OnPrefabLoaded(ComponentLoadContext& context) {
    m_font = context.Load<Font>(m_fontPath, "font");
    // A label without a font takes the default now rather than at its first draw, and every
    // label has its texture now, so that a label first shown in play allocates nothing.
    if (m_fontPath.empty()) ResolvedFont();
    m_texture = Texture::FromSurface(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
}

void Text::SetText(std::string_view text) {
    if (m_text == text) return;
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

int Text::MeasureSize() const { return std::max(1, static_cast<int>(std::lround(m_fontSize))); }

float Text::UnitsPerMeasurePixel() const { return m_fontSize / MeasureSize(); }

float Text::PreferredWidth(std::string_view text) const {
    const Font* font = ResolvedFont();
    return font ? TextLayout::PreferredWidth(font->Face(MeasureSize()), text) * UnitsPerMeasurePixel() : 0;
}

void Text::CharacterAdvances(std::string_view text, std::vector<CharacterAdvance>& out) const {
    out.clear();
    const Font* font = ResolvedFont();
    if (!font) return;
    TextLayout::Advances(font->Face(MeasureSize()), text, out);
    const float unitsPerPixel = UnitsPerMeasurePixel();
    for (CharacterAdvance& advance : out) advance.Advance *= unitsPerPixel;
}

bool Text::LayOut(float wrapWidth) const {
    const Font* font = ResolvedFont();
    if (!font) return false;
    Shared().Layout.Build(font->Face(MeasureSize()), m_text, wrapWidth / UnitsPerMeasurePixel());
    return true;
}

float Text::BlockHeight(std::size_t lines) const {
    const Font* font = ResolvedFont();
    if (!font || lines == 0) return 0;
    TTF_Font* face = font->Face(MeasureSize());
    const float step = TTF_FontLineSkip(face) * m_lineSpacing;
    return ((lines - 1) * step + TTF_FontHeight(face)) * UnitsPerMeasurePixel();
}

std::size_t Text::LineCount() const {
    const float wrapWidth = m_horizontalOverflow == HorizontalWrap::Wrap && GetRectTransform()
                                ? GetRectTransform()->Rect().W
                                : 0;
    return LayOut(wrapWidth) ? Shared().Layout.Lines().size() : 0;
}

float Text::PreferredHeight() const { return BlockHeight(LineCount()); }

void Text::Render(const RenderKey& key) {
    SDL_Surface* block = RenderBlock(key);
    m_showsImage = block != nullptr;
    if (!block) return;
    if (m_texture)
        m_texture->Replace(block);
    else
        m_texture = Texture::FromSurface(block);
}

SDL_Surface* Text::RenderBlock(const RenderKey& key) const {
    if (!LayOut(key.WrapWidth)) return nullptr;
    Scratch& scratch = Shared();
    std::size_t lines = scratch.Layout.Lines().size();
    if (key.MaxHeight >= 0)
        while (lines > 0 && BlockHeight(lines) > key.MaxHeight + FIT_TOLERANCE) --lines;
    if (lines == 0) return nullptr;

    TTF_Font* face = key.Face->Face(key.PixelSize);
    const float step = TTF_FontLineSkip(face) * key.LineSpacing;
    std::vector<SDL_Surface*>& rendered = scratch.LineImages;
    rendered.assign(lines, nullptr);
    int width = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const TextLayout::Line& line = scratch.Layout.Lines()[i];
        scratch.LineText.assign(m_text, line.Begin, line.End - line.Begin);
        if (scratch.LineText.find_first_not_of(" \t") == std::string::npos) continue;
        rendered[i] = TTF_RenderUTF8_Blended(face, scratch.LineText.c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered[i]) width = std::max(width, rendered[i]->w);
    }
    const int height = static_cast<int>(std::lround((lines - 1) * step)) + TTF_FontHeight(face);
    SDL_Surface* block = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)
                                   : nullptr;
    const int column = static_cast<int>(key.Alignment) % 3;
    for (std::size_t i = 0; i < lines; ++i) {
        SDL_Surface* line = rendered[i];
        if (!line) continue;
        if (block) {
            // Lines are copied, not blended, so their edges keep the alpha the font gave them.
            SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
            SDL_Rect at{(width - line->w) * column / 2, static_cast<int>(std::lround(i * step)), line->w, line->h};
            SDL_BlitSurface(line, nullptr, block, &at);
        }
        SDL_FreeSurface(line);
    }
    return block;
}

void Text::Draw(RenderDevice& device, const GraphicDrawContext& context) {
    const Font* font = ResolvedFont();
    if (!font || m_text.empty()) return;
    const RenderKey key{font,
                        std::max(1, static_cast<int>(std::lround(m_fontSize * context.PixelsPerUnit))),
                        m_horizontalOverflow == HorizontalWrap::Wrap ? context.Rect.W : 0,
                        m_verticalOverflow == VerticalOverflow::Truncate ? context.Rect.H : -1,
                        m_alignment,
                        m_lineSpacing};
    if (m_textChanged || !(key == m_rendered)) {
        Render(key);
        m_rendered = key;
        m_textChanged = false;
    }
    if (!m_showsImage || context.PixelsPerUnit <= 0) return;

    // The block at the glyphs' own pixel size, placed in the rectangle by the alignment.
    const RectF& r = context.Rect;
    const float w = m_texture->Width() / context.PixelsPerUnit, h = m_texture->Height() / context.PixelsPerUnit;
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
    quad.ToScreen = toScreen;
    quad.Rect = {left, top - h, w, h};
    quad.Tint = DrawColor(context.Alpha);
    device.DrawQuad(quad);
}

} // namespace Engine
