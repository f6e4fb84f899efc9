#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <SDL_ttf.h>

namespace Engine {
namespace {

// The size a face opens at; every use sets its own size first.
constexpr int OPEN_SIZE = 32;

// Measures every printable ASCII character once, so the face's metrics cache has them before
// any text in play asks.
void WarmMetrics(TTF_Font* face) {
    for (char32_t c = GlyphCache::WARM_FIRST; c <= GlyphCache::WARM_LAST; ++c)
        TTF_GlyphMetrics32(face, c, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TTF_Font* OpenFace(const std::vector<unsigned char>& bytes, int size) {
    // The face reads glyphs from the bytes as it needs them, so they live as long as it does.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* face = source ? TTF_OpenFontRW(source, 1, size) : nullptr;
    if (face)
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    return face;
}

} // namespace

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& file, std::string_view,
                                       std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    TTF_Font* face = OpenFace(bytes, OPEN_SIZE);
    if (!face) {
        error = std::string("not a font: ") + TTF_GetError();
        return nullptr;
    }
    std::unique_ptr<GlyphCache> glyphs = GlyphCache::Open(bytes);
    if (!glyphs) {
        TTF_CloseFont(face);
        error = "not a font the glyph cache can read";
        return nullptr;
    }
    return std::shared_ptr<const Font>(new Font(std::move(bytes), face, std::move(glyphs)));
}

Font::Font(std::vector<unsigned char> bytes, TTF_Font* face, std::unique_ptr<GlyphCache> glyphs)
    : m_bytes(std::move(bytes)), m_glyphs(std::move(glyphs)) {
    m_faces.reserve(MAX_FACES);
    WarmMetrics(face);
    m_faces.push_back({OPEN_SIZE, face, 0});
}

Font::~Font() {
    for (const SizedFace& f : m_faces)
        TTF_CloseFont(f.Face);
}

TTF_Font* Font::Face(int pixelSize) const {
    pixelSize = std::max(1, pixelSize);
    ++m_uses;
    SizedFace* oldest = &m_faces.front();
    for (SizedFace& f : m_faces) {
        if (f.Size == pixelSize) {
            f.LastUse = m_uses;
            return f.Face;
        }
        if (f.LastUse < oldest->LastUse)
            oldest = &f;
    }
    if (m_faces.size() < MAX_FACES)
        if (TTF_Font* face = OpenFace(m_bytes, pixelSize)) {
            WarmMetrics(face);
            m_faces.push_back({pixelSize, face, m_uses});
            return face;
        }
    // Resizing empties that face's glyph cache; it happens only once many sizes are in use.
    if (TTF_SetFontSize(oldest->Face, pixelSize) == 0) {
        oldest->Size = pixelSize;
        WarmMetrics(oldest->Face);
    }
    oldest->LastUse = m_uses;
    return oldest->Face;
}

} // namespace Engine
