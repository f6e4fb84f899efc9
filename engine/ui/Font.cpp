/*
 * Opens a font file into memory and answers measurements from it. Advance looks in a hash table
 * first and turns to an SDL_ttf face only on a miss. Face keeps a short list of faces by size and,
 * once that is full, resizes the one used longest ago. Opening or resizing a face adds printable
 * ASCII to the table, which can move the table's storage, so a slot reference must not be kept
 * across such a call.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <SDL_ttf.h>

namespace Engine {
namespace {

// The size a face opens at; every use sets its own size first.
constexpr int OPEN_SIZE = 32;
// Room for printable ASCII at every face's size with the table at most half full.
constexpr std::size_t ADVANCE_SLOTS = 4096;
// Fibonacci hashing spreads the size and character bits over the table.
constexpr std::uint64_t HASH_MULTIPLIER = 0x9E3779B97F4A7C15ull;

// The size takes the high 32 bits and the character the low 32, so size 32 with 'A' (0x41) gives
// 0x2000000041 and different pairs cannot share a key.
std::uint64_t AdvanceKey(int pixelSize, char32_t ch) {
    return (std::uint64_t(pixelSize) << 32) | ch;
}

TTF_Font* OpenFace(const std::vector<unsigned char>& bytes, int size) {
    // The face reads glyphs from the bytes as it needs them, so they live as long as it does.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream over to SDL_ttf, which closes it with the face, or at once when
    // opening fails.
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
    // Catches a file that did not open. An empty one gets past here and is refused by OpenFace.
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
    // Moving the vector keeps its heap block, so the face and the glyph cache still point at valid
    // bytes.
    return std::shared_ptr<const Font>(new Font(std::move(bytes), face, std::move(glyphs)));
}

Font::Font(std::vector<unsigned char> bytes, TTF_Font* face, std::unique_ptr<GlyphCache> glyphs)
    : m_bytes(std::move(bytes)), m_advances(ADVANCE_SLOTS), m_glyphs(std::move(glyphs)) {
    m_faces.reserve(MAX_FACES);
    WarmAdvances(OPEN_SIZE, face);
    m_faces.push_back({OPEN_SIZE, face, 0});
}

// The body runs before the members are destroyed, so the faces close while m_bytes still exists.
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
    // When opening fails, control falls through to resizing the oldest face.
    if (m_faces.size() < MAX_FACES)
        if (TTF_Font* face = OpenFace(m_bytes, pixelSize)) {
            WarmAdvances(pixelSize, face);
            m_faces.push_back({pixelSize, face, m_uses});
            return face;
        }
    // Resizing empties that face's glyph cache; it happens only once many sizes are in use.
    if (TTF_SetFontSize(oldest->Face, pixelSize) == 0) {
        oldest->Size = pixelSize;
        WarmAdvances(pixelSize, oldest->Face);
    }
    oldest->LastUse = m_uses;
    return oldest->Face;
}

int Font::Advance(int pixelSize, char32_t ch) const {
    pixelSize = std::max(1, pixelSize);
    const std::uint64_t key = AdvanceKey(pixelSize, ch);
    if (const AdvanceSlot& known = AdvanceSlotOf(key); known.Used)
        return known.Advance;
    // Opening or resizing the face measures ASCII into the table, so the slot is found again.
    TTF_Font* face = Face(pixelSize);
    AdvanceSlot& slot = AdvanceSlotOf(key);
    return slot.Used ? slot.Advance : MeasureInto(slot, key, ch, face);
}

int Font::Kerning(int pixelSize, char32_t left, char32_t right) const {
    return m_glyphs->Kerning(std::max(1, pixelSize), left, right);
}

void Font::WarmAdvances(int pixelSize, TTF_Font* face) const {
    for (char32_t c = GlyphCache::WARM_FIRST; c <= GlyphCache::WARM_LAST; ++c) {
        const std::uint64_t key = AdvanceKey(pixelSize, c);
        AdvanceSlot& slot = AdvanceSlotOf(key);
        if (!slot.Used)
            MeasureInto(slot, key, c, face);
    }
}

int Font::MeasureInto(AdvanceSlot& slot, std::uint64_t key, char32_t ch, TTF_Font* face) const {
    int advance = 0;
    // A failed measurement is stored as 0 too, so the character is not measured again at this
    // size.
    if (TTF_GlyphMetrics32(face, ch, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
        advance = 0;
    AdvanceSlot* into = &slot;
    // With 4096 slots the 2049th entry doubles the table (2 * 2049 > 4096). The swap leaves `slot`
    // pointing into the old storage, so the place for the key is looked up again.
    if (2 * (m_advanceCount + 1) > m_advances.size()) {
        std::vector<AdvanceSlot> old(m_advances.size() * 2);
        old.swap(m_advances);
        for (const AdvanceSlot& kept : old)
            if (kept.Used)
                AdvanceSlotOf(kept.Key) = kept;
        into = &AdvanceSlotOf(key);
    }
    *into = {key, true, advance};
    ++m_advanceCount;
    return advance;
}

Font::AdvanceSlot& Font::AdvanceSlotOf(std::uint64_t key) const {
    // The mask works only because the slot count is a power of two. Probing ends because at least
    // half the slots are free.
    const std::size_t mask = m_advances.size() - 1;
    std::size_t at = (key * HASH_MULTIPLIER) >> 32 & mask;
    while (m_advances[at].Used && m_advances[at].Key != key)
        at = (at + 1) & mask;
    return m_advances[at];
}

} // namespace Engine
