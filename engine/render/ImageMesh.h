#pragma once
#include <array>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/Quad.h"
#include "engine/render/Rect.h"

namespace Engine {

// The triangles of one image in its local space: a plain quad, a nine-slice or a partial
// fill. Texture coordinates are normalised within the image's region (v = 0 at its top),
// so the device maps them onto any region and flip. Fixed capacity: building never
// allocates.
class ImageMesh {
  public:
    struct Vertex {
        Vec2 Position;
        Vec2 Uv;
    };
    static constexpr int MAX_VERTICES = 16;
    static constexpr int MAX_INDICES = 54;

    void BuildSimple(const RectF& rect);
    // `borderUnits` are the border widths in local units, `borderUv` the same borders as
    // fractions of the region. Borders wider than the rectangle shrink in proportion, so
    // opposite edges meet instead of crossing.
    void BuildSliced(const RectF& rect, const SpriteBorder& borderUnits, const SpriteBorder& borderUv);
    // `amount` is clamped to 0…1; radial fills sweep clockwise or counter-clockwise from
    // the origin side, as countdown rings do.
    void BuildFilled(const RectF& rect, FillMethod method, FillOrigin origin, float amount, bool clockwise);

    std::span<const Vertex> Vertices() const {
        return {m_vertices.data(), static_cast<std::size_t>(m_vertexCount)};
    }
    std::span<const int> Indices() const {
        return {m_indices.data(), static_cast<std::size_t>(m_indexCount)};
    }

  private:
    void Clear();
    int AddVertex(Vec2 position, Vec2 uv);
    void AddTriangle(int a, int b, int c);
    void AddQuad(int bottomLeft, int bottomRight, int topRight, int topLeft);

    std::array<Vertex, MAX_VERTICES> m_vertices{};
    std::array<int, MAX_INDICES> m_indices{};
    int m_vertexCount = 0;
    int m_indexCount = 0;
};

} // namespace Engine
