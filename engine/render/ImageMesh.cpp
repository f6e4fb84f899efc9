/*
 * Builds the vertices and triangle indices of an image in fixed arrays, with positions in the
 * rectangle's y-up units and v running down from the top. Each build starts by resetting the
 * counts and overwrites the previous mesh, so the spans handed out must be used before the next
 * build. Vertices are added first, and the indices they return are then joined into triangles.
 * Straight fills reuse the plain quad and correct its texture coordinates, while radial fills make
 * a fan around the centre.
 */
#include "engine/render/ImageMesh.h"

#include <cmath>

namespace Engine {
namespace {

// A point of the square [-1, 1]² (y up) mapped onto the rectangle, with its texture
// coordinate (v = 0 at the top).
ImageMesh::Vertex FromSquare(const RectF& rect, Vec2 s) {
    const float fx = (s.x + 1) * 0.5f, fy = (s.y + 1) * 0.5f;
    return {{rect.X + fx * rect.W, rect.Y + fy * rect.H}, {fx, 1 - fy}};
}

// Where the ray from the centre at `degrees` leaves the square [-1, 1]².
Vec2 SquareEdge(float degrees) {
    const float c = std::cos(degrees * DEG2RAD), s = std::sin(degrees * DEG2RAD);
    // The larger of the two is at least about 0.7, so the division is never by zero. At 30° it is
    // 0.87, which gives the point (1, 0.58) on the right edge.
    const float reach = std::max(std::abs(c), std::abs(s));
    return {c / reach, s / reach};
}

// The corner of the square at 45° + 90° × k, exactly.
Vec2 SquareCorner(int k) {
    static constexpr Vec2 CORNERS[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    // C++ keeps the sign in %, so 4 is added before the second one: k = -1 becomes 3, the corner
    // at -45°.
    return CORNERS[((k % 4) + 4) % 4];
}

// Degrees run counter-clockwise from the right, since y points up.
float StartAngle(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Right:
        return 0;
    case FillOrigin::Top:
        return 90;
    case FillOrigin::Left:
        return 180;
    case FillOrigin::Bottom:
        break;
    }
    return -90;
}

} // namespace

void ImageMesh::Clear() {
    m_vertexCount = 0;
    m_indexCount = 0;
}

int ImageMesh::AddVertex(Vec2 position, Vec2 uv) {
    m_vertices[m_vertexCount] = {position, uv};
    return m_vertexCount++;
}

void ImageMesh::AddTriangle(int a, int b, int c) {
    m_indices[m_indexCount++] = a;
    m_indices[m_indexCount++] = b;
    m_indices[m_indexCount++] = c;
}

// Splits along the diagonal from bottom left to top right; the corners must be passed in this
// order.
void ImageMesh::AddQuad(int bottomLeft, int bottomRight, int topRight, int topLeft) {
    AddTriangle(bottomLeft, bottomRight, topRight);
    AddTriangle(bottomLeft, topRight, topLeft);
}

// The device reads vertices 0, 1 and 3 as bottom left, bottom right and top left when it draws a
// turned image, so this order must stay.
void ImageMesh::BuildSimple(const RectF& rect) {
    Clear();
    const int bl = AddVertex({rect.X, rect.Y}, {0, 1});
    const int br = AddVertex({rect.Right(), rect.Y}, {1, 1});
    // Bottom() is Y + H, which is the upper edge when y points up, hence v = 0.
    const int tr = AddVertex({rect.Right(), rect.Bottom()}, {1, 0});
    const int tl = AddVertex({rect.X, rect.Bottom()}, {0, 0});
    AddQuad(bl, br, tr, tl);
}

void ImageMesh::BuildSliced(const RectF& rect, const SpriteBorder& borderUnits,
                            const SpriteBorder& borderUv) {
    Clear();
    SpriteBorder b = borderUnits;
    // Borders of 30 and 10 in a width of 20 are halved to 15 and 5. The texture borders are not
    // shrunk, so the whole border art is squeezed in.
    if (const float across = b.Left + b.Right; across > rect.W && across > 0) {
        b.Left *= rect.W / across;
        b.Right *= rect.W / across;
    }
    if (const float down = b.Top + b.Bottom; down > rect.H && down > 0) {
        b.Top *= rect.H / down;
        b.Bottom *= rect.H / down;
    }
    const float xs[4] = {rect.X, rect.X + b.Left, rect.Right() - b.Right, rect.Right()};
    const float ys[4] = {rect.Y, rect.Y + b.Bottom, rect.Bottom() - b.Top, rect.Bottom()};
    const float us[4] = {0, borderUv.Left, 1 - borderUv.Right, 1};
    const float vs[4] = {1, 1 - borderUv.Bottom, borderUv.Top, 0};
    // Sixteen vertices, row by row from the bottom, fill the vertex array exactly, as the nine
    // quads below fill the 54 indices. The device's software path also finds pieces by row * 4 +
    // column.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            AddVertex({xs[column], ys[row]}, {us[column], vs[row]});
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // One step right is +1 and one row up is +4: row 1, column 2 joins 6, 7, 11 and 10.
            const int bl = row * 4 + column;
            AddQuad(bl, bl + 1, bl + 5, bl + 4);
        }
}

void ImageMesh::BuildFilled(const RectF& rect, FillMethod method, FillOrigin origin, float amount,
                            bool clockwise) {
    Clear();
    amount = Clamp01(amount);
    if (amount <= 0)
        return;
    if (method == FillMethod::Horizontal) {
        const bool fromRight = origin == FillOrigin::Right;
        const float u0 = fromRight ? 1 - amount : 0;
        BuildSimple({rect.X + u0 * rect.W, rect.Y, rect.W * amount, rect.H});
        // Crops the image instead of squashing it: a quarter filled from the right has u0 = 0.75,
        // so u runs from 0.75 to 1.
        for (int i = 0; i < m_vertexCount; ++i)
            m_vertices[i].Uv.x = u0 + m_vertices[i].Uv.x * amount;
        return;
    }
    if (method == FillMethod::Vertical) {
        const bool fromTop = origin == FillOrigin::Top;
        const float y0 = fromTop ? 1 - amount : 0; // fraction of the height from the bottom
        BuildSimple({rect.X, rect.Y + y0 * rect.H, rect.W, rect.H * amount});
        // The same crop with v running down: a quarter from the bottom keeps v from 0.75 to 1, a
        // quarter from the top 0 to 0.25.
        for (int i = 0; i < m_vertexCount; ++i)
            m_vertices[i].Uv.y = 1 - y0 - (1 - m_vertices[i].Uv.y) * amount;
        return;
    }

    // Radial: a fan from the centre through the edge points of the sweep, in the square
    // [-1, 1]² so a quarter of the fill always covers a quarter of the image.
    const float start = StartAngle(origin);
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    auto add = [this, &rect](Vec2 s) {
        const Vertex v = FromSquare(rect, s);
        return AddVertex(v.Position, v.Uv);
    };
    const int centre = add({0, 0});
    int previous = add(SquareEdge(start));
    // Corners lie at 45° + 90° k; walk the ones strictly inside the sweep.
    const float firstCornerStep = (start - 45.0f) / 90.0f;
    // Picks the first corner past the start in the sweep's direction. From the top (90°) the step
    // is 0.5, so clockwise starts at k = 0 (45°) and counter-clockwise at k = 1 (135°).
    int k = clockwise ? static_cast<int>(std::ceil(firstCornerStep)) - 1
                      : static_cast<int>(std::floor(firstCornerStep)) + 1;
    for (;; k += clockwise ? -1 : 1) {
        const float travelled = ((45.0f + 90.0f * k) - start) * direction;
        // A corner exactly at the end is left to the closing triangle. Half a fill clockwise from
        // the top passes corners at 45° and 135° of travel and stops at 225°.
        if (travelled >= sweep)
            break;
        const int corner = add(SquareCorner(k));
        AddTriangle(centre, previous, corner);
        previous = corner;
    }
    // Closes the fan at the exact end angle. A full turn passes four corners, making 7 vertices
    // and 5 triangles, well within capacity.
    AddTriangle(centre, previous, add(SquareEdge(start + direction * sweep)));
}

} // namespace Engine
