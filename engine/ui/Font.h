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
// stays in memory and faces are opened from it, one for each pixel size asked for (up to
// MAX_FACES). Text is measured through the font's own table of advances, filled from those
// faces the first time a character is measured at a size (printable ASCII as a face opens),
// so measuring a text again loads nothing: SDL_ttf's own metrics cache is small and evicts
// glyphs that share a slot, and reloading one allocates. Its glyph cache draws the text.
// Main thread only.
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

    // How far the pen moves past a character at a size in pixels, as SDL_ttf measures it
    // (0 for one it cannot measure).
    int Advance(int pixelSize, char32_t ch) const;
    // The kerning between two characters at a size, in whole pixels, as SDL_ttf gives it.
    int Kerning(int pixelSize, char32_t left, char32_t right) const;

  private:
    struct SizedFace {
        int Size = 0;
        TTF_Font* Face = nullptr;
        std::uint64_t LastUse = 0;
    };

    // An advance by pixel size and character, in a table addressed by a hash of the key.
    struct AdvanceSlot {
        std::uint64_t Key = 0;
        bool Used = false;
        int Advance = 0;
    };

    Font(std::vector<unsigned char> bytes, TTF_Font* face, std::unique_ptr<GlyphCache> glyphs);
    // Measures printable ASCII at this size into the table.
    void WarmAdvances(int pixelSize, TTF_Font* face) const;
    int MeasureInto(AdvanceSlot& slot, std::uint64_t key, char32_t ch, TTF_Font* face) const;
    AdvanceSlot& AdvanceSlotOf(std::uint64_t key) const;

    std::vector<unsigned char> m_bytes;
    mutable std::vector<SizedFace> m_faces;
    mutable std::uint64_t m_uses = 0;
    // At most half full; it starts with room for printable ASCII at every face's size.
    mutable std::vector<AdvanceSlot> m_advances;
    mutable std::size_t m_advanceCount = 0;
    std::unique_ptr<GlyphCache> m_glyphs;
};

} // namespace Engine
