#pragma once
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
// stays in memory and one face is opened from it, set to whatever pixel size is asked for,
// for measuring; its glyph cache draws the text. Main thread only.
class Font {
  public:
    // The loader Resources uses for ".ttf" files: null, with the reason in `error`, when the
    // file is not a font SDL_ttf can open.
    static std::shared_ptr<const Font> Load(const std::filesystem::path& file, std::string_view path,
                                            std::string& error);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The face at a size in pixels (at least 1). Measuring and drawing ask for the size they
    // need each time, since the face is shared.
    TTF_Font* Face(int pixelSize) const;
    // The glyphs text in this font is drawn from.
    GlyphCache& Glyphs() const { return *m_glyphs; }

  private:
    Font(std::vector<unsigned char> bytes, TTF_Font* face, std::unique_ptr<GlyphCache> glyphs);

    std::vector<unsigned char> m_bytes;
    TTF_Font* m_face;
    std::unique_ptr<GlyphCache> m_glyphs;
    mutable int m_size;
};

} // namespace Engine
