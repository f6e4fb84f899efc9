#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;
typedef struct hb_buffer_t hb_buffer_t;

namespace Engine {

// One glyph drawn at one pixel size: its coverage (0…255 a pixel, `Width` × `Rows`) and where
// it sits against the pen on the baseline (`Left` right of it, `Top` above it).
struct GlyphImage {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    std::size_t Offset = 0;
};

// A shaped glyph placed in its line: its image's top left corner, in pixels from the line's
// pen origin at the top of the line.
struct PlacedGlyph {
    GlyphImage Image;
    int X = 0;
    int Y = 0;
};

// The glyphs of one font, shaped and drawn the way SDL_ttf draws a line of it (HarfBuzz
// shaping with kerning, FreeType's light hinting), so a line put together from them is the
// line SDL_ttf would render. Each glyph is drawn once per pixel size and kept; shaping reuses
// one buffer. So once a text's glyphs have been seen, placing and drawing another text of
// them allocates nothing; the cache starts with room for many glyphs. The first line shaped at
// a size draws every printable ASCII glyph at that size too, so a score or a praise first
// shown in play finds its glyphs drawn and FreeType allocates nothing then. Main thread only.
class GlyphCache {
  public:
    // Reads the font from `bytes`, which must outlive the cache. Null when FreeType cannot.
    static std::unique_ptr<GlyphCache> Open(std::span<const unsigned char> bytes);

    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Shapes one line of UTF-8 at `pixelSize`, with the baseline `ascent` pixels below the
    // line's top, replacing what `out` held. Returns where the pen ends, in whole pixels.
    int Shape(int pixelSize, int ascent, std::string_view line, std::vector<PlacedGlyph>& out);
    // The kerning between two characters at `pixelSize` in whole pixels, from the font's
    // kerning table as SDL_ttf reads it (0 when the font has none).
    int Kerning(int pixelSize, char32_t left, char32_t right);
    // The coverage of a glyph's image, row after row.
    const unsigned char* Coverage(const GlyphImage& image) const { return m_coverage.data() + image.Offset; }

    // The characters drawn ahead at each size: printable ASCII.
    static constexpr char32_t WARM_FIRST = 0x20;
    static constexpr char32_t WARM_LAST = 0x7E;

  private:
    // A slot of the glyph table, which is addressed by a hash of the key and probed onwards.
    struct Slot {
        std::uint64_t Key = 0;
        bool Used = false;
        GlyphImage Image;
    };

    GlyphCache(FT_Library library, FT_Face face);
    void SetSize(int pixelSize);
    // Draws the printable ASCII glyphs at this size, once.
    void Warm(int pixelSize);
    // The glyph at the current size, drawn the first time it is asked for.
    GlyphImage Glyph(std::uint32_t index);
    // The slot holding `key`, or the free one where it goes.
    Slot& SlotOf(std::uint64_t key);
    GlyphImage Draw(std::uint32_t index);
    // Doubles the table, so it stays at most half full.
    void Grow();

    FT_Library m_library;
    FT_Face m_face;
    hb_font_t* m_shaper;
    hb_buffer_t* m_buffer;
    int m_size = 0;
    // Glyphs by pixel size and glyph index, at most half full.
    std::vector<Slot> m_slots;
    std::size_t m_glyphCount = 0;
    std::vector<unsigned char> m_coverage;
    std::vector<int> m_warmSizes;
};

} // namespace Engine
