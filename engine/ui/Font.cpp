#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <SDL_ttf.h>

namespace Engine {
namespace {

// The size a face opens at; every use sets its own size first.
constexpr int OPEN_SIZE = 32;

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
    // The face reads glyphs from the bytes as it needs them, so they live as long as it does.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* face = source ? TTF_OpenFontRW(source, 1, OPEN_SIZE) : nullptr;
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
    : m_bytes(std::move(bytes)), m_face(face), m_glyphs(std::move(glyphs)), m_size(OPEN_SIZE) {
    TTF_SetFontHinting(m_face, TTF_HINTING_LIGHT);
}

Font::~Font() {
    TTF_CloseFont(m_face);
}

TTF_Font* Font::Face(int pixelSize) const {
    pixelSize = std::max(1, pixelSize);
    if (pixelSize != m_size && TTF_SetFontSize(m_face, pixelSize) == 0)
        m_size = pixelSize;
    return m_face;
}

} // namespace Engine
