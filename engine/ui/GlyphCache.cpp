/*
 * Turns a line of UTF-8 into placed glyph images. Shape sets the size, draws printable ASCII
 * ahead, lets HarfBuzz pick and position the glyphs, then fetches each image through Glyph, which
 * draws on a miss and keeps the result by size and glyph index. Coverage goes into one growing
 * byte array that images refer to by offset, so they stay valid when it moves. The face's size is
 * shared state: Glyph works at the size SetSize last applied.
 */
#include "engine/ui/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

namespace Engine {
namespace {

// The hinting Font sets on its SDL_ttf face, so shaping and drawing here agree with it.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
// The room shaping, the glyph table and the glyph images start with: enough for the texts
// of a whole game at its few sizes, so the cache does not grow in play.
constexpr unsigned SHAPING_ROOM = 256;
constexpr std::size_t GLYPH_SLOTS = 2048;
constexpr std::size_t COVERAGE_BYTES = 1 << 20;
// Fibonacci hashing spreads the size and index bits over the table.
constexpr std::uint64_t HASH_MULTIPLIER = 0x9E3779B97F4A7C15ull;

// Drops the six fraction bits, rounding down even below zero: 100 gives 1 and -10 gives -1.
int Floor26Dot6(hb_position_t value) {
    return value >> 6;
}

std::uint64_t KeyOf(int pixelSize, std::uint32_t index) {
    return (std::uint64_t(pixelSize) << 32) | index;
}

} // namespace

std::unique_ptr<GlyphCache> GlyphCache::Open(std::span<const unsigned char> bytes) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    return std::unique_ptr<GlyphCache>(new GlyphCache(library, face));
}

GlyphCache::GlyphCache(FT_Library library, FT_Face face)
    : m_library(library), m_face(face), m_shaper(hb_ft_font_create(face, nullptr)),
      m_buffer(hb_buffer_create()), m_slots(GLYPH_SLOTS) {
    hb_ft_font_set_load_flags(m_shaper, LOAD_FLAGS);
    hb_buffer_pre_allocate(m_buffer, SHAPING_ROOM);
    m_coverage.reserve(COVERAGE_BYTES);
}

GlyphCache::~GlyphCache() {
    // The shaper goes before the face it reads, and the face before its library. hb_ft_font_create
    // got no destroy callback, so the face is released here.
    hb_buffer_destroy(m_buffer);
    hb_font_destroy(m_shaper);
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
}

void GlyphCache::SetSize(int pixelSize) {
    // FreeType takes 1/64 points, and at its default 72 dpi a point is a pixel, so 24 pixels is
    // passed as 1536. On failure m_size keeps the old size, so keys still match what the face
    // draws.
    if (pixelSize == m_size || FT_Set_Char_Size(m_face, 0, pixelSize * 64, 0, 0) != 0)
        return;
    // HarfBuzz keeps its own scale and picks up the face's new size only when told.
    hb_ft_font_changed(m_shaper);
    m_size = pixelSize;
}

void GlyphCache::Warm(int pixelSize) {
    for (int size : m_warmSizes)
        if (size == pixelSize)
            return;
    m_warmSizes.push_back(pixelSize);
    // Characters the font lacks all map to glyph 0 and share one slot.
    for (char32_t c = WARM_FIRST; c <= WARM_LAST; ++c)
        Glyph(FT_Get_Char_Index(m_face, c));
}

int GlyphCache::Shape(int pixelSize, int ascent, std::string_view line, std::vector<PlacedGlyph>& out) {
    out.clear();
    SetSize(pixelSize);
    Warm(m_size);
    hb_buffer_clear_contents(m_buffer);
    // Clearing the buffer also resets its direction and script, so both are set for each line.
    hb_buffer_set_direction(m_buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(m_buffer, HB_SCRIPT_UNKNOWN);
    const int length = static_cast<int>(line.size());
    hb_buffer_add_utf8(m_buffer, line.data(), length, 0, length);
    const hb_feature_t kerning{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(m_shaper, m_buffer, &kerning, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_buffer, &count);
    hb_position_t pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph index, not a character.
        const GlyphImage image = Glyph(infos[i].codepoint);
        // HarfBuzz offsets point up while Y runs down, hence the subtraction: ascent 20, no offset
        // and Top 14 give Y 6. The pen keeps its fractions, so two advances of 672 (10.5 pixels)
        // reach 21, not 20.
        out.push_back({image, Floor26Dot6(pen + positions[i].x_offset) + image.Left,
                       Floor26Dot6(ascent * 64 - positions[i].y_offset) - image.Top});
        pen += positions[i].x_advance;
    }
    return Floor26Dot6(pen);
}

int GlyphCache::Kerning(int pixelSize, char32_t left, char32_t right) {
    if (!FT_HAS_KERNING(m_face))
        return 0;
    // This changes the size Glyph would draw at; Shape sets its own before fetching glyphs.
    SetSize(pixelSize);
    FT_Vector delta{};
    if (FT_Get_Kerning(m_face, FT_Get_Char_Index(m_face, left), FT_Get_Char_Index(m_face, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return static_cast<int>(delta.x >> 6);
}

GlyphImage GlyphCache::Glyph(std::uint32_t index) {
    const std::uint64_t key = KeyOf(m_size, index);
    Slot* slot = &SlotOf(key);
    if (slot->Used)
        return slot->Image;
    // With 2048 slots the 1025th glyph triggers growth, which replaces the storage `slot` points
    // into.
    if (2 * (m_glyphCount + 1) > m_slots.size()) {
        Grow();
        slot = &SlotOf(key);
    }
    *slot = {key, true, Draw(index)};
    ++m_glyphCount;
    return slot->Image;
}

GlyphCache::Slot& GlyphCache::SlotOf(std::uint64_t key) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = (key * HASH_MULTIPLIER) >> 32 & mask;
    while (m_slots[at].Used && m_slots[at].Key != key)
        at = (at + 1) & mask;
    return m_slots[at];
}

void GlyphCache::Grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    // The mask changed with the table size, so each used slot is placed afresh.
    for (const Slot& slot : old)
        if (slot.Used)
            SlotOf(slot.Key) = slot;
}

GlyphImage GlyphCache::Draw(std::uint32_t index) {
    // A glyph FreeType cannot draw, or draws in colour, shows as nothing.
    if (FT_Load_Glyph(m_face, index, LOAD_FLAGS) != 0 ||
        FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return {};
    const FT_GlyphSlot slot = m_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return {};
    // The offset is the array's size before it grows, which is where this image begins.
    const GlyphImage image{slot->bitmap_left, slot->bitmap_top, static_cast<int>(bitmap.width),
                           static_cast<int>(bitmap.rows), m_coverage.size()};
    m_coverage.resize(m_coverage.size() + static_cast<std::size_t>(image.Width) * image.Rows);
    // Taken after the resize, which may move the array; pointers from earlier Coverage calls go
    // stale the same way.
    unsigned char* to = m_coverage.data() + image.Offset;
    for (int y = 0; y < image.Rows; ++y) {
        // Rows in the bitmap may be padded, so they are stepped by pitch and stored without gaps.
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        // A mono bitmap packs eight pixels a byte, leftmost in the high bit: x = 10 tests row[1]
        // against 0x20.
        for (int x = 0; x < image.Width; ++x, ++to)
            *to = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x]
                  : (row[x / 8] & (0x80 >> (x % 8)))      ? 255
                                                          : 0;
    }
    return image;
}

} // namespace Engine
