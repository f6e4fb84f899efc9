#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/GlyphCache.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

// A TrueType font shipped with the game, loaded by path as a resource
// (Resources::Load<Font>("Fonts/Comfortaa-Bold") reads Fonts/Comfortaa-Bold.ttf). The file
// stays in memory and faces are opened from it for measuring, one for each pixel size asked
// for (up to MAX_FACES), so each keeps its glyph metrics cached and measuring a text again
// loads nothing; its glyph cache draws the text. Main thread only.
class Font {
  public:
    // The loader Resources uses for ".ttf" files: null, with the reason in `error`, when the
    // file is not a font SDL_ttf can open.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& file, std::string_view path,
                                            std::string& error);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Sizes with a face of their own; past them, the least recently asked for is resized.
    static constexpr std::size_t MAX_FACES = 16;

    // The face at a size in pixels (at least 1). Measuring and drawing ask for the size they
    // need each time, since a face may be resized once many sizes are in use.
    TTF_Font* Face(int pixelSize) const;
    // The glyphs text in this font is drawn from.
    GlyphCache& Glyphs() const { return *m_glyphs; }

  private:
    struct SizedFace {
        int Size = 0;
        TTF_Font* Face = nullptr;
        std::uint64_t LastUse = 0;
    };

    Font(std::vector<unsigned char> bytes, TTF_Font* face, std::unique_ptr<GlyphCache> glyphs);

    std::vector<unsigned char> m_bytes;
    mutable std::vector<SizedFace> m_faces;
    mutable std::uint64_t m_uses = 0;
    std::unique_ptr<GlyphCache> m_glyphs;
};

} // namespace Engine
